/*
 * A table of translated texts, one row per term and one column per base language, is loaded into
 * the localisation package for each code that LanguageCodes returns. A code is first turned into a
 * column number, and that number then picks the text from each row, so the column list and the
 * order of texts in the rows must agree. Codes outnumber columns, 20 to 17, because regional
 * variants share a column with their base language. The region numbers are added as terms of their
 * own, without a table, since their text is the plain digits.
 */
#include "content/flow/Terms.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "content/flow/Languages.h"
#include "platform/localisation/Localisation.h"

namespace content {

namespace {
// The languages of the tables, one column each. A language of the language popup reads the column of its
// code, else that of its code without the region ("en-US", "pt-BR" and "es-MX" share their language's).
constexpr std::array<std::string_view, 17> kColumns = {"en", "pt", "zh", "fi", "fr", "de", "he", "it", "ja",
                                                       "es", "nl", "pl", "ru", "ar", "ko", "th", "tr"};

// The texts are matched to languages by position alone: the tenth text is the Spanish one because
// "es" is the tenth column. One text too many does not compile, but one too few does: the later
// texts move up a column and the last pointer is left null. A forgotten comma between two texts
// has the same effect, since the compiler joins neighbouring literals into one. A new language
// therefore needs a new column and a text at the same place in each row.
struct TermRow {
    // The key under which the text is registered, the same in all languages. Whatever looks up a
    // text must use this exact spelling, so renaming a term here means renaming it there as well.
    const char* Term;
    // Sized by the column list, so adding a column widens the rows at once, with a null at the end
    // of each row that has not been given its new text.
    std::array<const char*, kColumns.size()> Texts;
};

// The texts of the terms the game translates (the drag hint, the tutorial bars, the gym-goers' and the
// trainer's lines, the region cards' header, the day popup's title, whose "X" becomes the day's number).
const TermRow kTerms[] = {
    {"Tutorial/DragToPlay",
     {"Drag to play", "Arraste para jogar", "拖动开始游戏", "Vedä pelataksesi", "Faites glisser pour jouer",
      "Ziehen zum Spielen", "גרור כדי לשחק", "Trascina per giocare", "ドラッグしてプレイ",
      "Arrastra para jugar", "Sleep om te spelen", "Przeciągnij, aby grać", "Проведи, чтобы играть",
      "اسحب للعب", "드래그해서 플레이", "ลากเพื่อเล่น", "Oynamak için sürükle"}},
    {"Tutorial/lift",
     {"Tap to lift!", "Toque para levantar!", "点击举重！", "Napauta nostaaksesi!", "Touchez pour soulever !",
      "Tippen zum Heben!", "הקש כדי להרים!", "Tocca per sollevare!", "タップして持ち上げよう！",
      "¡Toca para levantar!", "Tik om te tillen!", "Dotknij, aby podnieść!", "Нажми, чтобы поднять!",
      "انقر للرفع!", "탭해서 들어 올리세요!", "แตะเพื่อยก!", "Kaldırmak için dokun!"}},
    {"Tutorial/sit-up",
     {"Tap for sit-ups!", "Toque para abdominais!", "点击做仰卧起坐！", "Napauta vatsalihasliikkeisiin!",
      "Touchez pour les abdos !", "Tippen für Sit-ups!", "הקש לכפיפות בטן!", "Tocca per gli addominali!",
      "タップして腹筋！", "¡Toca para hacer abdominales!", "Tik voor sit-ups!",
      "Dotknij, aby robić brzuszki!", "Нажимай для пресса!", "انقر لتمارين البطن!", "탭해서 윗몸일으키기!",
      "แตะเพื่อซิทอัพ!", "Mekik için dokun!"}},
    {"Tutorial/push-up",
     {"Tap for push-ups!", "Toque para flexões!", "点击做俯卧撑！", "Napauta punnerruksiin!",
      "Touchez pour les pompes !", "Tippen für Liegestütze!", "הקש לשכיבות סמיכה!", "Tocca per le flessioni!",
      "タップして腕立て伏せ！", "¡Toca para hacer flexiones!", "Tik voor push-ups!",
      "Dotknij, aby robić pompki!", "Нажимай для отжиманий!", "انقر لتمارين الضغط!", "탭해서 팔굽혀펴기!",
      "แตะเพื่อวิดพื้น!", "Şınav için dokun!"}},
    {"Tutorial/skip",
     {"Tap to skip!", "Toque para pular corda!", "点击跳绳！", "Napauta hypätäksesi narua!",
      "Touchez pour sauter !", "Tippen zum Seilspringen!", "הקש לקפיצה בחבל!", "Tocca per saltare la corda!",
      "タップして縄跳び！", "¡Toca para saltar la cuerda!", "Tik om touw te springen!",
      "Dotknij, aby skakać na skakance!", "Нажимай, чтобы прыгать!", "انقر لنط الحبل!", "탭해서 줄넘기!",
      "แตะเพื่อกระโดดเชือก!", "İp atlamak için dokun!"}},
    {"Tutorial/climb",
     {"Tap to climb!", "Toque para escalar!", "点击攀爬！", "Napauta kiivetäksesi!", "Touchez pour grimper !",
      "Tippen zum Klettern!", "הקש כדי לטפס!", "Tocca per arrampicarti!", "タップして登ろう！",
      "¡Toca para escalar!", "Tik om te klimmen!", "Dotknij, aby się wspinać!", "Нажимай, чтобы лезть!",
      "انقر للتسلق!", "탭해서 오르세요!", "แตะเพื่อปีน!", "Tırmanmak için dokun!"}},
    {"Tutorial/shake",
     {"Tap to shake the tree!", "Toque para sacudir a árvore!", "点击摇树！", "Napauta ravistaaksesi puuta!",
      "Touchez pour secouer l'arbre !", "Tippen, um den Baum zu schütteln!", "הקש כדי לנער את העץ!",
      "Tocca per scuotere l'albero!", "タップして木を揺らそう！", "¡Toca para sacudir el árbol!",
      "Tik om de boom te schudden!", "Dotknij, aby potrząsnąć drzewem!", "Нажимай, чтобы трясти дерево!",
      "انقر لهز الشجرة!", "탭해서 나무를 흔드세요!", "แตะเพื่อเขย่าต้นไม้!", "Ağacı sallamak için dokun!"}},
    {"NPC/npc-0",
     {"No pain, no gain!", "Sem dor, sem ganho!", "没有付出，就没有收获！", "Ei kipua, ei hyötyä!",
      "On n'a rien sans rien !", "Ohne Fleiß kein Preis!", "בלי כאב אין הישג!",
      "Niente dolore, niente guadagno!", "痛みなくして得るものなし！", "¡Sin dolor no hay ganancia!",
      "Zonder pijn geen winst!", "Bez bólu nie ma efektów!", "Без боли нет результата!", "لا ألم، لا مكسب!",
      "고통 없이는 얻는 것도 없다!", "ไม่เจ็บ ไม่ได้ผล!", "Acı yoksa kazanç da yok!"}},
    {"NPC/npc-1",
     {"One more rep!", "Mais uma repetição!", "再来一次！", "Vielä yksi toisto!", "Encore une répétition !",
      "Noch eine Wiederholung!", "עוד חזרה אחת!", "Ancora una ripetizione!", "もう一回！",
      "¡Una repetición más!", "Nog één herhaling!", "Jeszcze jedno powtórzenie!", "Ещё один повтор!",
      "تكرار واحد آخر!", "한 번 더!", "อีกครั้ง!", "Bir tekrar daha!"}},
    {"NPC/npc-2",
     {"Feel the burn!", "Sinta a queimação!", "感受燃烧！", "Tunne poltto!", "Sentez la brûlure !",
      "Spür das Brennen!", "תרגיש את השריפה!", "Senti il bruciore!", "燃えてるのを感じて！",
      "¡Siente el ardor!", "Voel het branden!", "Poczuj, jak pali!", "Почувствуй жжение!", "اشعر بالحرق!",
      "불타는 걸 느껴 봐!", "รู้สึกถึงการเผาผลาญ!", "Yanmayı hisset!"}},
    {"NPC/npc-3",
     {"Leg day again...", "Dia de perna de novo...", "又是练腿日……", "Taas jalkapäivä...",
      "Encore le jour des jambes...", "Schon wieder Beintag...", "שוב יום רגליים...",
      "Di nuovo giorno delle gambe...", "また脚の日か…", "Otra vez día de pierna...", "Alweer beendag...",
      "Znowu dzień nóg...", "Опять день ног...", "يوم الساقين مرة أخرى...", "또 하체 하는 날이야...",
      "วันเล่นขาอีกแล้ว...", "Yine bacak günü..."}},
    {"NPC/npc-4",
     {"Have you tried the rope?", "Já experimentou a corda?", "你试过跳绳吗？",
      "Oletko kokeillut hyppynarua?", "Tu as essayé la corde ?", "Schon das Seil probiert?", "ניסית את החבל?",
      "Hai provato la corda?", "縄跳びはやってみた？", "¿Has probado la cuerda?",
      "Heb je het touw al geprobeerd?", "Próbowałeś skakanki?", "Ты пробовал скакалку?", "هل جربت الحبل؟",
      "줄넘기 해 봤어?", "ลองกระโดดเชือกหรือยัง?", "İpi denedin mi?"}},
    {"NPC/npc-5",
     {"Water, then weights.", "Água, depois pesos.", "先喝水，再举铁。", "Ensin vettä, sitten painoja.",
      "D'abord de l'eau, puis les poids.", "Erst Wasser, dann Gewichte.", "קודם מים, אחר כך משקולות.",
      "Prima l'acqua, poi i pesi.", "まず水、それからウェイト。", "Primero agua, luego pesas.",
      "Eerst water, dan gewichten.", "Najpierw woda, potem ciężary.", "Сначала вода, потом веса.",
      "الماء أولاً، ثم الأثقال.", "물 먼저, 그다음 웨이트.", "ดื่มน้ำก่อน แล้วค่อยยกเวท",
      "Önce su, sonra ağırlıklar."}},
    {"NPC/npc-6",
     {"Look at those muscles!", "Olha esses músculos!", "看看这些肌肉！", "Katso noita lihaksia!",
      "Regarde ces muscles !", "Sieh dir diese Muskeln an!", "תראה את השרירים האלה!", "Guarda che muscoli!",
      "この筋肉を見て！", "¡Mira esos músculos!", "Moet je die spieren zien!", "Spójrz na te mięśnie!",
      "Посмотри на эти мышцы!", "انظر إلى هذه العضلات!", "이 근육 좀 봐!", "ดูกล้ามพวกนี้สิ!", "Şu kaslara bak!"}},
    {"NPC/npc-7",
     {"Keep moving!", "Continue se mexendo!", "继续动起来！", "Jatka liikkumista!", "Continue de bouger !",
      "Bleib in Bewegung!", "תמשיך לזוז!", "Continua a muoverti!", "動き続けよう！", "¡Sigue moviéndote!",
      "Blijf bewegen!", "Nie przestawaj się ruszać!", "Продолжай двигаться!", "استمر في الحركة!",
      "계속 움직여!", "ขยับต่อไป!", "Hareket etmeye devam!"}},
    {"NPC/npc-8",
     {"Candy is fuel, right?", "Doce é combustível, né?", "糖果就是燃料，对吧？",
      "Karkki on polttoainetta, eikö?", "Les bonbons, c'est du carburant, non ?",
      "Süßes ist Treibstoff, oder?", "ממתקים הם דלק, נכון?", "I dolci sono carburante, vero?",
      "お菓子は燃料だよね？", "Los dulces son combustible, ¿no?", "Snoep is brandstof, toch?",
      "Słodycze to paliwo, prawda?", "Конфеты — это топливо, правда?", "الحلوى وقود، أليس كذلك؟",
      "사탕은 연료잖아, 그렇지?", "ขนมคือเชื้อเพลิง ใช่ไหม?", "Şeker yakıttır, değil mi?"}},
    {"NPC/npc-9",
     {"Stronger every day!", "Mais forte a cada dia!", "每天都更强！", "Vahvempi joka päivä!",
      "Plus fort chaque jour !", "Jeden Tag stärker!", "חזק יותר בכל יום!", "Più forte ogni giorno!",
      "毎日もっと強く！", "¡Más fuerte cada día!", "Elke dag sterker!", "Silniejszy z każdym dniem!",
      "Сильнее с каждым днём!", "أقوى كل يوم!", "매일 더 강하게!", "แข็งแรงขึ้นทุกวัน!", "Her gün daha güçlü!"}},
    {"NPC/PTBurn",
     {"Let's burn those calories!", "Vamos queimar essas calorias!", "一起燃烧卡路里吧！",
      "Poltetaan ne kalorit!", "Brûlons ces calories !", "Lass uns die Kalorien verbrennen!",
      "בוא נשרוף את הקלוריות!", "Bruciamo quelle calorie!", "カロリーを燃やそう！",
      "¡Quememos esas calorías!", "Laten we die calorieën verbranden!", "Spalmy te kalorie!",
      "Давай сожжём эти калории!", "لنحرق هذه السعرات!", "칼로리를 태워 봅시다!", "มาเผาผลาญแคลอรีกัน!",
      "Hadi şu kalorileri yakalım!"}},
    {"NPC/PTGetCalorie",
     {"Eat something first, then come back!", "Coma algo primeiro e depois volte!", "先吃点东西，再回来！",
      "Syö ensin jotain ja tule sitten takaisin!", "Mange d'abord quelque chose, puis reviens !",
      "Iss zuerst etwas und komm dann wieder!", "קודם תאכל משהו, ואז תחזור!",
      "Prima mangia qualcosa, poi torna!", "まず何か食べてから戻ってきて！",
      "¡Come algo primero y luego vuelve!", "Eet eerst iets en kom dan terug!",
      "Najpierw coś zjedz, potem wróć!", "Сначала поешь, потом возвращайся!", "كل شيئًا أولاً، ثم عد!",
      "먼저 뭘 좀 먹고 다시 와요!", "กินอะไรก่อน แล้วค่อยกลับมา!", "Önce bir şeyler ye, sonra geri gel!"}},
    {"Region",
     {"Region", "Região", "区域", "Alue", "Région", "Region", "אזור", "Regione", "エリア", "Región", "Regio",
      "Region", "Регион", "المنطقة", "지역", "ภูมิภาค", "Bölge"}},
    {"NewDayPopup/DAY 1",
     {"DAY X", "DIA X", "第X天", "PÄIVÄ X", "JOUR X", "TAG X", "יום X", "GIORNO X", "X日目", "DÍA X", "DAG X",
      "DZIEŃ X", "ДЕНЬ X", "اليوم X", "X일차", "วันที่ X", "GÜN X"}},
};

// The region cards' numbers, "Number1" on; more than the map's regions, so a region added to the map
// has its header.
constexpr int kRegionNumbers = 9;

// The English column when neither the code nor its language has one.
std::size_t ColumnOf(std::string_view code) {
    // Tries the full code against all columns first, then the part before the hyphen. For "es-MX"
    // the first pass finds nothing and the second finds "es" at column 9. For "fi" the first pass
    // already returns 3. A code without a hyphen makes find return npos, and substr then yields
    // the whole code, so the second pass merely repeats the first. Trying the full code first
    // means that a column added for a region, such as "pt-BR", would win over the shared "pt". The
    // comparison is exact, so case and the hyphen matter.
    for (std::string_view name : {code, code.substr(0, code.find('-'))})
        for (std::size_t i = 0; i < kColumns.size(); ++i)
            if (kColumns[i] == name) return i;
    // Column 0 must stay English for this fallback to hold. A language added to the popup without
    // a column of its own ends up here and shows English texts, with no error to point out the
    // missing translation.
    return 0;
}

}  // namespace

// Fills the package language by language: 21 table terms and 9 numbers for each of the 20 codes,
// which makes 600 calls of AddTerm. The codes come from the same list the language popup uses, so
// a language added there receives its terms here without a change to this function.
void RegisterTerms() {
    auto& localisation = platform::DefaultLocalisation::Instance();
    for (const std::string& code : LanguageCodes()) {
        // The column depends on the code alone, so it is looked up once per language and then
        // reused for all rows. "pt-BR" and "pt" both get column 1 and thus the same texts.
        const std::size_t column = ColumnOf(code);
        // The text is registered under the full code, not under the column's name, so "en-US" and
        // "en" each have their own entries even though the texts are equal.
        for (const TermRow& row : kTerms) localisation.AddTerm(row.Term, code, row.Texts[column]);
        // Numbers start at 1, so the terms run from "Number1" to "Number9", and "Number3" has the
        // text "3" in each language. There is no term "Number0", and a region past the constant
        // above would find no number until that constant is raised.
        for (int n = 1; n <= kRegionNumbers; ++n)
            localisation.AddTerm("Number" + std::to_string(n), code, std::to_string(n));
    }
}

}  // namespace content

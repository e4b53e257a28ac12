/*
 * Checks that a typed key/value store keeps its values exactly, writes them to an SQLite file at a
 * commit, and works from memory alone when it can't take the file. The file tests share one
 * pattern: a store in an inner scope changes and saves entries, the scope ends, and a second store
 * on the same path shows what really reached the disk. Some tests go round the store with raw
 * SQLite calls, to prepare odd files or to judge the result. The last ones drive the process-wide
 * store through application events and kill a child process in the middle of its saves.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefsStore;

// Gives the running test an empty directory and a path in it for the database. The file itself
// isn't created here, so a test decides what the store finds.
class PrefsTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dir = fs::temp_directory_path() / ("tondera-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that crashed may have left a directory of the same name, and an old database in it
        // would change what the store reads.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.sqlite").string();
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string path;
};

// One value of every type, with the edges that a lossy store would get wrong.
void WriteEveryType(PrefsStore& s) {
    s.SetInt("int", std::numeric_limits<std::int32_t>::min());
    s.SetFloat("float", 0.1f);
    // Negative zero compares equal to zero, so the reader has to look at the sign bit to see
    // whether it survived.
    s.SetFloat("floatNegativeZero", -0.0f);
    // SQLite turns a NaN bound as a double into NULL, so a plain binding would lose this value.
    s.SetFloat("floatNaN", std::numeric_limits<float>::quiet_NaN());
    // The explicit length carries the text past its NUL, where a bare literal would end: 39 bytes
    // come before the NUL, which is the 40th, and the 41st is the letter after it. The literal is
    // split after \x9F because the following "e" would otherwise be read as another hex digit.
    s.SetString("text", std::string("gr\xC3\xBC\xC3\x9F"
                                    "e, 'quoted'; DROP TABLE prefs; --\0tail",
                                    41));
    s.SetString("emptyText", "");
    s.SetBool("bool", true);
    s.SetInt64("int64", std::numeric_limits<std::int64_t>::min());
    s.SetDouble("double", 1.0 / 3.0);
    s.SetDouble("doubleInfinity", -std::numeric_limits<double>::infinity());
    s.SetUInt32("uint32", std::numeric_limits<std::uint32_t>::max());
    // SQLite integers are signed 64-bit, so this value has no direct integer form in the file and
    // must be mapped there and back.
    s.SetUInt64("uint64", std::numeric_limits<std::uint64_t>::max());
}

// Must mirror WriteEveryType key by key. Where a default is passed it differs from the stored
// value, so an entry that got lost can't pass by falling back to it.
void ExpectEveryType(const PrefsStore& s) {
    EXPECT_EQ(s.GetInt("int", 7), std::numeric_limits<std::int32_t>::min());
    // Compares bit patterns, so even a change in the last bit on the way through the file would
    // show.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.GetFloat("float")), std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_TRUE(std::signbit(s.GetFloat("floatNegativeZero", 1.0f)));
    // NaN is unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(s.GetFloat("floatNaN")));
    EXPECT_EQ(s.GetString("text"), std::string("gr\xC3\xBC\xC3\x9F"
                                               "e, 'quoted'; DROP TABLE prefs; --\0tail",
                                               41));
    EXPECT_TRUE(s.HasKey("emptyText"));
    EXPECT_EQ(s.GetString("emptyText", "default"), "");
    EXPECT_EQ(s.GetBool("bool"), true);
    EXPECT_EQ(s.GetInt64("int64"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.GetDouble("double"), 1.0 / 3.0);
    EXPECT_EQ(s.GetDouble("doubleInfinity"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(s.GetUInt32("uint32"), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(s.GetUInt64("uint64"), std::numeric_limits<std::uint64_t>::max());
}

// Types are matched strictly, without conversion: the int 5 read as a float gives the passed 2.5,
// not 5.0, and even the wider Int64 read doesn't see it.
TEST_F(PrefsTest, ReadsOfAnotherTypeThanTheEntrysGiveTheDefault) {
    PrefsStore s;
    s.SetInt("n", 5);
    s.SetFloat("f", 1.5f);
    s.SetString("t", "x");
    EXPECT_EQ(s.GetFloat("n", 2.5f), 2.5f);
    EXPECT_EQ(s.GetInt64("n", 9), 9);
    EXPECT_EQ(s.GetBool("n", true), true);
    EXPECT_EQ(s.GetInt("f", 3), 3);
    EXPECT_EQ(s.GetString("f", "d"), "d");
    EXPECT_EQ(s.GetInt("t", -1), -1);
    EXPECT_EQ(s.GetInt("missing", 4), 4);
    // Writing another type replaces the entry and its type.
    s.SetString("n", "now text");
    // The int entry is gone, not hidden behind the text: one key holds one entry, whatever its
    // type.
    EXPECT_EQ(s.GetInt("n", -2), -2);
    EXPECT_EQ(s.GetString("n"), "now text");
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    PrefsStore s;
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    EXPECT_TRUE(s.HasKey("a"));
    s.DeleteKey("a");
    // Deleting a key that doesn't exist must be harmless.
    s.DeleteKey("never there");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", 9), 9);
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
    // The store has to stay usable after DeleteAll.
    s.SetInt("c", 3);
    EXPECT_TRUE(s.HasKey("c"));
}

TEST_F(PrefsTest, ANewStoreOnTheSavedFileReadsEveryTypeBack) {
    {
        PrefsStore s(path);
        ASSERT_TRUE(s.IsPersistent());
        // Both keys are committed once before they change, so the second save has to remove one
        // row and replace another that are already in the file. Without the first save, the
        // deletion and the overwrite could be settled in memory and would prove nothing about the
        // file.
        s.SetInt("deleted", 1);
        s.SetInt("overwritten", 1);
        s.Save();
        WriteEveryType(s);
        s.DeleteKey("deleted");
        // Changes the type as well as the value, so the stored type has to be rewritten too.
        s.SetString("overwritten", "two");
        s.Save();
        s.SetInt("unsaved", 3);  // dropped: never saved
    }
    PrefsStore reopened(path);
    ASSERT_TRUE(reopened.IsPersistent());
    ExpectEveryType(reopened);
    EXPECT_FALSE(reopened.HasKey("deleted"));
    EXPECT_EQ(reopened.GetString("overwritten"), "two");
    EXPECT_FALSE(reopened.HasKey("unsaved"));
    // Reading back well-formed entries must raise no warning or error.
    EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(PrefsTest, DeleteAllReachesTheFileOnSave) {
    {
        PrefsStore s(path);
        s.SetInt("old", 1);
        s.Save();
        // The clearing and the new entry go into the same save, so their order counts: if the
        // clearing were applied last, "new" would be lost as well.
        s.DeleteAll();
        s.SetInt("new", 2);
        s.Save();
    }
    PrefsStore reopened(path);
    EXPECT_FALSE(reopened.HasKey("old"));
    EXPECT_EQ(reopened.GetInt("new"), 2);
}

TEST_F(PrefsTest, UnreadableFileIsLoggedLeftAsItIsAndTheStoreWorksInMemory) {
    {
        std::ofstream garbage(path, std::ios::binary);
        // 4096 bytes of "x" lack the header an SQLite file starts with, so SQLite refuses them as
        // a database.
        garbage << std::string(4096, 'x');
    }
    PrefsStore s(path);
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "couldn't be opened"), 1u);
    // Setting, saving and reading go on without a file; Save must neither fail nor touch the
    // refused one.
    s.SetInt("k", 1);
    s.Save();
    EXPECT_EQ(s.GetInt("k"), 1);
    EXPECT_EQ(fs::file_size(path), 4096u);
}

// Reads in binary mode, so that no newline translation hides a difference between two snapshots.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the SQL on the database at the path, creating it if needed. The ASSERT macros need a void
// function and leave this helper alone, not the calling test, though the test is still marked as
// failed.
void MakeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // Closing the last connection to a WAL database moves the log's contents into the main file,
    // so a snapshot taken afterwards holds all the data.
    sqlite3_close(db);
}

// A file the store does not take keeps every byte, journal mode included: before, the store switched
// such a file to its own journal mode (and gave another program's database a table of its own) before it
// found out.
TEST_F(PrefsTest, AFileThatIsNoPreferenceStoreIsLeftByteForByteAndTheStoreWorksInMemory) {
    const struct {
        const char* name;
        const char* sql;  // run on a new database; nullptr: a damaged preference store
        // Text the single logged error must contain, so that a file refused for the wrong reason
        // fails the case.
        const char* reason;
    } cases[] = {
        {"another program's database",
         "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) VALUES ('x');",
         "it holds table 'notes'"},
        {"another program's database in WAL mode",
         "PRAGMA journal_mode=WAL; CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x');",
         "it holds table 'notes'"},
        {"a prefs table of another schema",
         "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00');",
         "its prefs table has the columns name,data"},
        {"our table beside another's",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
         "CREATE VIEW everything AS SELECT * FROM prefs;",
         "it holds view 'everything'"},
        {"a damaged preference store", nullptr, "malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The entries are counted below, so what an earlier case logged has to go first.
        engine::Log::ClearEntries();
        // Emptying the whole directory also removes journal or WAL files lying beside an earlier
        // case's database, which SQLite could otherwise apply to the new one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.sql) {
            MakeDatabase(path, c.sql);
        } else {
            {
                PrefsStore s(path);
                // 400 values of 100 bytes make at least 40,000 bytes, far more than the 4096 kept
                // below, so the cut is sure to take away table data.
                for (int i = 0; i < 400; ++i) s.SetString("k" + std::to_string(i), std::string(100, 'v'));
                s.Save();
            }
            fs::resize_file(path, 4096);  // the schema page only
        }
        const std::string before = FileBytes(path);
        {
            // The inner scope destroys the store before the bytes are compared, so closing is
            // covered as well as opening and saving.
            PrefsStore s(path);
            EXPECT_FALSE(s.IsPersistent());
            s.SetInt("k", 1);
            s.Save();
            EXPECT_EQ(s.GetInt("k"), 1);
        }
        EXPECT_EQ(FileBytes(path), before);
        // Exactly one entry: the refusal is reported once, and the later Save on the memory-only
        // store adds nothing. The ASSERT also guards the index on the next line.
        ASSERT_EQ(engine::Log::Entries().size(), 1u);
        const std::string& line = engine::Log::Entries()[0].Message;
        EXPECT_NE(line.find("couldn't be opened"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

TEST_F(PrefsTest, AnEmptyFileOrADatabaseWithNothingInItIsTakenAsANewStore) {
    for (const char* sql : {"", "PRAGMA journal_mode=WAL; PRAGMA user_version=0;"}) {
        SCOPED_TRACE(sql);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // With SQL, the file becomes a database in WAL mode that holds no table; otherwise it is
        // created without a single byte. Both must be accepted, unlike the foreign databases
        // above.
        if (*sql)
            MakeDatabase(path, sql);
        else
            std::ofstream(path, std::ios::binary).flush();
        {
            PrefsStore s(path);
            ASSERT_TRUE(s.IsPersistent());
            s.SetInt("k", 5);
            s.Save();
        }
        EXPECT_EQ(PrefsStore(path).GetInt("k"), 5);
    }
    EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(PrefsTest, EntriesOfAnUnknownFormAreIgnoredWithAWarning) {
    {
        PrefsStore s(path);
        s.SetInt("good", 1);
        s.Save();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Adds rows behind the store's back: a type number it doesn't know, a value of 2^32 that no
    // 32-bit integer can hold, and an integer under a type that doesn't take one.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('badType', 99, 1);"
                           "INSERT INTO prefs VALUES ('int32TooBig', 0, 4294967296);"
                           "INSERT INTO prefs VALUES ('textAsInt', 2, 5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The raw connection is closed before the store opens the file, so the two don't compete for
    // it.
    sqlite3_close(db);
    PrefsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("good"), 1);
    EXPECT_FALSE(reopened.HasKey("badType"));
    EXPECT_FALSE(reopened.HasKey("int32TooBig"));
    EXPECT_FALSE(reopened.HasKey("textAsInt"));
    // One warning sums up the three rows instead of one for each, and the good entry beside them
    // still loads.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "3 entries"), 1u);
}

TEST_F(PrefsTest, ApplicationStoreIsInMemoryUntilUseFileAndCommitsOnQuit) {
    engine::Prefs::SetInt("memory", 1);
    // Must come before UseFile, which without an argument puts prefs.sqlite in this directory.
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Prefs::UseFile();
    EXPECT_TRUE(engine::Prefs::Store().IsPersistent());
    // UseFile switches to the file's contents; what was set in memory before isn't carried over.
    EXPECT_FALSE(engine::Prefs::HasKey("memory"));
    engine::Prefs::SetString("quit", "kept");
    // There is no call to Save, so "kept" can reach the file only through the shutdown. The reset
    // then puts the process-wide store back in memory, without the entry.
    engine::Engine::Quit();
    engine::Engine::ResetProcessState();
    EXPECT_FALSE(engine::Prefs::Store().IsPersistent());
    EXPECT_FALSE(engine::Prefs::HasKey("quit"));
    PrefsStore reopened((dir / "prefs.sqlite").string());
    EXPECT_EQ(reopened.GetString("quit"), "kept");
}

// A paused or unfocused application may be killed without another word, so both commit what was set.
TEST_F(PrefsTest, ApplicationStoreCommitsWhenPausedAndWhenItLosesFocus) {
    engine::Prefs::UseFile(path);
    // Opens a second store for a moment while the process-wide one is in use, so it sees just what
    // has been committed; -1 means the key isn't in the file. This needs a live store that doesn't
    // keep the file locked between saves.
    auto onFile = [this](const char* key) { return PrefsStore(path).GetInt(key, -1); };
    engine::Prefs::SetInt("beforePause", 1);
    engine::Engine::SetApplicationPaused(false);
    engine::Engine::SetApplicationFocused(true);
    EXPECT_EQ(onFile("beforePause"), -1);  // resuming and gaining focus commit nothing
    engine::Engine::SetApplicationPaused(true);
    EXPECT_EQ(onFile("beforePause"), 1);
    engine::Prefs::SetInt("beforeFocusLoss", 2);
    engine::Engine::SetApplicationFocused(false);
    EXPECT_EQ(onFile("beforeFocusLoss"), 2);
}

// A child process saves in a loop, telling the parent after each completed save; the parent kills it
// at an arbitrary moment. The file must open, pass SQLite's integrity check and hold one whole save:
// the last one reported, or the one after it when the kill came between its commit and its report.
TEST_F(PrefsTest, KilledDuringALoopOfSavesTheFileReadsAndHoldsTheLastCompletedSave) {
    // With 200 texts and 200 doubles in a save, one that was written halfway would show as values
    // of different generations.
    constexpr int kKeys = 200;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(dir);
        fs::create_directories(dir);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this branch: it ends by the kill or by _exit, so it can't run on
        // into the parent's checks or the test framework's cleanup.
        if (child == 0) {
            ::close(fds[0]);
            PrefsStore s(path);
            for (std::int64_t gen = 1;; ++gen) {
                s.SetInt64("gen", gen);
                for (int k = 0; k < kKeys; ++k) {
                    // The letter repeats after 26 generations, so the number is appended:
                    // generations 1 and 27 both give "b" but end in 1 and 27.
                    s.SetString("text" + std::to_string(k),
                                std::string(64, static_cast<char>('a' + gen % 26)) + std::to_string(gen));
                    s.SetDouble("double" + std::to_string(k), static_cast<double>(gen) + k / 1000.0);
                }
                // Puts a deletion into the same commit as the writes: the key is missing after
                // generation 3 and back with the value 4 after generation 4.
                if (gen % 3 == 0)
                    s.DeleteKey("sometimes");
                else
                    s.SetUInt64("sometimes", static_cast<std::uint64_t>(gen));
                s.Save();
                // Reported after Save returns, so a number in the pipe stands for a finished
                // commit. If the write fails, the child exits normally and the parent's
                // WIFSIGNALED check catches it.
                if (::write(fds[1], &gen, sizeof gen) != static_cast<ssize_t>(sizeof gen)) ::_exit(1);
            }
        }
        ::close(fds[1]);
        // The parent has closed its own write end, without which its reads would never see the end
        // of the pipe once the child is dead.
        std::int64_t last = 0, got = 0;
        // The rounds wait for generations 3, 7, 11, 15, 19 and 23. The pause after that grows from
        // 0 to 15,000 microseconds (5 * 5 * 600 in the last round).
        const std::int64_t killAfter = 3 + round * 4;
        while (last < killAfter && ::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got))
            last = got;
        ::usleep(
            static_cast<useconds_t>(round * round * 600));  // land the kill at different points of a save
        ::kill(child, SIGKILL);
        // Once the child is reaped no more reports can come, but those it wrote before dying are
        // still in the pipe. They are drained afterwards, otherwise "last" would lag behind the
        // file.
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) last = got;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        // Plain SQLite opens the file first and does any recovery the kill made necessary, so its
        // integrity is judged without the store's help.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);

        PrefsStore reopened(path);
        ASSERT_TRUE(reopened.IsPersistent());
        const std::int64_t gen = reopened.GetInt64("gen", -1);
        EXPECT_TRUE(gen == last || gen == last + 1) << "stored " << gen << ", last reported " << last;
        for (int k = 0; k < kKeys; ++k) {
            // The expected values are built from the stored generation by the child's own
            // formulas, so the doubles can be compared exactly, and one entry from another save
            // fails the round.
            ASSERT_EQ(reopened.GetString("text" + std::to_string(k)),
                      std::string(64, static_cast<char>('a' + gen % 26)) + std::to_string(gen));
            ASSERT_EQ(reopened.GetDouble("double" + std::to_string(k)),
                      static_cast<double>(gen) + k / 1000.0);
        }
        EXPECT_EQ(reopened.HasKey("sometimes"), gen % 3 != 0);
        if (gen % 3 != 0) {
            EXPECT_EQ(reopened.GetUInt64("sometimes"), static_cast<std::uint64_t>(gen));
        }
    }
}

}  // namespace

/*
 * Turns the player's two actions on the consent screen into calls: the button hands consent to the
 * advert engine, and a click on a link opens its address.
 */
#include "ads/ui/ConsentOverlay.h"

#include <string>
#include <vector>

#include "ads/engine/ZanAd.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLinks.h"

namespace ZantraAds {

void ConsentOverlay::OnOkButtonClicked() {
    if (ZanAd* ad = ZanAd::Instance())
        ad->SetConsent(true, true);
    else
        engine::Log::Error("[ConsentOverlay]: no advert engine to hand the consent to.");
    // Closes without an engine too, so the player is not held behind the overlay.
    CloseOverlay();
}

void ConsentOverlay::OnPointerClick(const engine::PointerEventData& data) {
    engine::Text* text = _linkText.Get();
    if (!text) return;
    const int index = engine::TextUtilities::FindIntersectingLink(*text, data.Position);
    // A negative index means that no link lies under the pointer.
    if (index < 0) return;
    const std::vector<engine::TextLinkInfo> links = engine::TextUtilities::GetLinks(text->GetText());
    // The index counts links in the order GetLinks returns them, so both calls must work on the
    // same text.
    const std::string& url = links[static_cast<std::size_t>(index)].LinkId;
    if (!url.empty()) engine::Application::OpenURL(url);
}

}  // namespace ZantraAds

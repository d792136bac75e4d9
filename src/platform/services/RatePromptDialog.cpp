/*
 * Shows the rate prompt on demand and routes its three buttons into one handler, which closes the
 * dialog, records the answer and may open the store page. The dialog_ pointer links the two
 * methods: Show sets it, Choose clears it, and null means closed.
 */
#include "platform/services/RatePromptDialog.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/OverlayScreen.h"

namespace platform {

void RatePromptDialog::Show(const RatePromptSettings& settings) {
    if (!dialog_) {
        dialog_ = OverlayScreen::Open(engine_, kTemplate);
        if (!dialog_) {
            engine_.log().Warning("The rate prompt has no dialog ({})", kTemplate);
            return;
        }
        // Handlers are attached only when the dialog is created, so refreshing an open one does
        // not register them twice. They capture this, so this object must still exist when a
        // button is clicked.
        OverlayScreen::OnClick(*dialog_, "Rate Btn", [this] { Choose(RatePromptAnswer::Rate); });
        OverlayScreen::OnClick(*dialog_, "Remind Btn",
                               [this] { Choose(RatePromptAnswer::RemindLater); });
        OverlayScreen::OnClick(*dialog_, "Dont Ask Btn",
                               [this] { Choose(RatePromptAnswer::DontAsk); });
    }
    OverlayScreen::SetText(*dialog_, "Title", settings.title);
    OverlayScreen::SetText(*dialog_, "Message", settings.message);
    OverlayScreen::SetText(*dialog_, "Rate Btn/Text", settings.rateButton);
    OverlayScreen::SetText(*dialog_, "Remind Btn/Text", settings.remindButton);
    OverlayScreen::SetText(*dialog_, "Dont Ask Btn/Text", settings.declineButton);
}

void RatePromptDialog::Choose(RatePromptAnswer answer) {
    // A click that arrives after the close changes nothing, which keeps it to one answer per
    // opening.
    if (!dialog_)
        return;
    OverlayScreen::Close(*dialog_);
    // Cleared before the answer goes out, so isOpen() is already false while the prompt handles
    // it.
    dialog_ = nullptr;
    prompt_.Answer(answer);
    const char* names[] = {"rate", "remindLater", "dontAsk"};
    // The answer's numeric value indexes names, so the array must keep the enum's order and grow
    // with it.
    engine_.trace().Event("ratePromptAnswer").Str("answer", names[static_cast<int>(answer)]);
    if (answer == RatePromptAnswer::Rate) {
        if (storePage_.empty())
            engine_.log().Warning("No store page to rate the app on");
        else if (urlOpener_)
            urlOpener_->Open(storePage_);
    }
}

}  // namespace platform

// PurchasePrompt: what the armory says about a purchase. One refused for too little gold
// shows how much more it needs, beside a way to the gold shop; one dearer than `askAbove`
// asks before the gold is spent, and the answer YES sends the screen its confirming message.
// Its panels sit on the screen's canvas; browsing away closes them.
#pragma once
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/ui/widgets.h"

class PurchasePrompt : public platform::Component {
public:
    platform::ObjectRef shortob;               // the "not enough gold" panel, with its shop button
    platform::Ref<platform::Label> short_label;
    platform::ObjectRef askob;                 // the question, with YES (confirm) and NO (cancel)
    platform::Ref<platform::Label> ask_label;
    int askAbove = 1000;                       // purchases dearer than this are asked first

    static void describe(platform::TypeBuilder<PurchasePrompt>& t);
    void onStart() override { close(); }

    // --- buttons ---
    void confirm();  // sends the question's message to its screen, then closes
    void cancel() { close(); }

    // Hides both panels and forgets the question.
    void close();
    // Shows how much more gold the purchase needs.
    void refuse(int more);
    // Whether a purchase of `price` is asked before it is made.
    bool asks(int price) const { return price > askAbove && askob; }
    // Asks `question`; YES sends `method` to `screen`.
    void ask(const std::string& question, platform::ObjectRef screen, std::string method);

private:
    platform::ObjectRef screen_;
    std::string method_;
};

namespace armory {
// The first gate of every purchase: with less gold than `price` it plays `error` and says how
// much is missing (where the screen has a prompt); true when refused.
bool refuse(platform::Component& screen, platform::Ref<PurchasePrompt>& prompt, const platform::AudioClipRef& error,
            int gold, int price);
// The text of a price: digits grouped by thousands ("12,500").
std::string goldText(int amount);
}  // namespace armory

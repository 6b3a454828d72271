/*
 * Keeps at most one of two panels open, the shortage notice or a question, and remembers which
 * object and message a YES goes to. Both refuse and ask begin with close, so a new panel replaces
 * the old one and no earlier question stays answerable.
 */
#include "game/armory/purchase_prompt.h"

#include "game/armory/record_access.h"

void PurchasePrompt::describe(platform::TypeBuilder<PurchasePrompt>& t) {
    t.field("shortob", &PurchasePrompt::shortob).field("short_label", &PurchasePrompt::short_label);
    t.field("askob", &PurchasePrompt::askob).field("ask_label", &PurchasePrompt::ask_label);
    t.field("askAbove", &PurchasePrompt::askAbove);
    t.message("confirm", &PurchasePrompt::confirm).message("cancel", &PurchasePrompt::cancel);
    t.message("close", &PurchasePrompt::close);
}

void PurchasePrompt::close() {
    if (shortob) shortob->setActive(false);
    if (askob) askob->setActive(false);
    screen_ = {};
    method_.clear();
}

void PurchasePrompt::refuse(int more) {
    close();
    if (short_label) short_label->text = "Not enough gold — " + armory::goldText(more) + " more";
    if (shortob) shortob->setActive(true);
}

void PurchasePrompt::ask(const std::string& question, platform::ObjectRef screen, std::string method) {
    close();
    screen_ = screen;
    method_ = std::move(method);
    if (ask_label) ask_label->text = question;
    if (askob) askob->setActive(true);
}

void PurchasePrompt::confirm() {
    // Taken before closing, which forgets them; the screen checks the gold again itself.
    platform::ObjectRef screen = screen_;
    std::string method = method_;
    close();
    // An empty method means no question is pending, so a confirm after close sends nothing.
    if (platform::GameObject* o = screen.get(); o && !method.empty()) engine().sendMessage(*o, method);
}

namespace armory {

bool refuse(platform::Component& screen, platform::Ref<PurchasePrompt>& prompt, const platform::AudioClipRef& error,
            int gold, int price) {
    if (gold >= price) return false;
    play(screen, error);
    // With 500 gold against a price of 1200 the prompt is told 700.
    if (prompt) prompt->refuse(price - gold);
    return true;
}

std::string goldText(int amount) {
    // Widened before negating, because the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(amount < 0 ? -static_cast<long long>(amount) : amount);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: in 12500 that is i = 2. Skipping
        // i = 0 keeps 500 from becoming ",500".
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return amount < 0 ? "-" + out : out;
}

}  // namespace armory

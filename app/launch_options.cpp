/*
 * Turns the argument list into a LaunchOptions, or into an error text at the first argument it
 * refuses. The list is walked once from left to right: switches are settled first, and any other
 * known flag takes the argument after it. Rules that join two options wait until the loop is over,
 * so the order on the command line does not matter to them. The data folder comes last, from the
 * environment if no flag gave one.
 */
#include "app/launch_options.h"

#include <charconv>
#include <limits>

namespace {

// Headless frames from 1/3 s (the longest frame the clocks take whole) to a millisecond.
constexpr int kSlowestFrameRate = 3, kFastestFrameRate = 1000;

// The whole text has to be the number: "60" passes, while "60x", " 60", "+60" and an empty text
// fail. out may be written even on failure ("60x" leaves 60 in it), so it counts only after a true
// result.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Whether text is a whole number of digits too large for T (so the refusal can say so).
template <class T>
bool tooLarge(const std::string& text) {
    T ignored{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ignored);
    // front() is reached only after an out-of-range result, which needs digits, so an empty text
    // never gets that far. A number too far below zero gives false and falls to the caller's
    // general message.
    return ec == std::errc::result_out_of_range && end == text.data() + text.size() && text.front() != '-';
}

// A variable set to an empty string counts as unset. With HOME=/home/u the result is
// /home/u/.local/share/scopehunt; without HOME the path is relative to the working folder.
std::filesystem::path defaultDataDir(const std::function<const char*(const char*)>& env) {
    if (const char* xdg = env("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "scopehunt";
    const char* home = env("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "scopehunt";
}

}  // namespace

// The 1/60 s and the range 3 to 1000 are written out here, so they must be changed together with
// LaunchOptions::frameRate and the two frame rate constants.
std::string launchUsage() {
    return "usage: scopehunt [options]\n"
           "  --headless        no window, GPU or audio device; fixed frames of 1/60 s\n"
           "  --frame-rate N    with --headless: fixed frames of 1/N s instead (3 to 1000)\n"
           "  --frames N        stop after N frames\n"
           "  --scene NAME      go straight to scene NAME once the start scene has opened the record\n"
           "  --assets DIR      where the scene data is (default: $SCOPEHUNT_ASSETS, else the\n"
           "                    installed share/scopehunt/assets, else the source folder)\n"
           "  --data-dir DIR    where the preference store lives (default $XDG_DATA_HOME/scopehunt)\n"
           "  --log FILE        also write the log to FILE\n"
           "  --seed N          fixed random seed\n"
           "  --screenshot FILE write the last frame as a PNG (window build)\n"
           "  --autoplay        a bot plays through the player's input: it aims at the nearest\n"
           "                    monster, raises the scope, holds the breath, fires, and restarts\n"
           "                    lost hunts; with --headless and --seed a run repeats exactly\n"
           "  --hunts N         with --autoplay: end the run once the bot has played N hunts,\n"
           "                    each hunt's line giving its frame time and resident memory\n"
           "  --help            this text\n";
}

platform::Result<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args,
                                                   const std::function<const char*(const char*)>& environment) {
    LaunchOptions o;
    bool frameRateGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Moves i onto the value, so the loop does not read it again as a flag. The next argument
        // is taken whatever it looks like; null means the list has ended. flag still refers to the
        // option itself.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (flag == "--headless") { o.headless = true; continue; }
        // Help does not end the parse: an unknown option after it is still refused.
        if (flag == "--help" || flag == "-h") { o.help = true; continue; }
        if (flag == "--autoplay") { o.autoplay = true; continue; }
        // A flag listed here needs its own branch below, since the last else stores whatever is
        // left as the screenshot path.
        bool known = flag == "--frames" || flag == "--scene" || flag == "--data-dir" || flag == "--log" ||
                     flag == "--seed" || flag == "--screenshot" || flag == "--assets" || flag == "--frame-rate" ||
                     flag == "--hunts";
        if (!known) return platform::fail("unknown option '" + flag + "' (see --help)");
        const std::string* v = value();
        if (!v) return platform::fail("option " + flag + " needs a value");
        if (flag == "--frames") {
            long long n = 0;
            // Asked before parseNumber, which fails in the same way for a number too large and for
            // text that is no number.
            if (tooLarge<long long>(*v))
                return platform::fail("--frames " + *v + " is too large: at most " +
                                      std::to_string(std::numeric_limits<long long>::max()) + " frames");
            // Zero is accepted: a headless run then ends before its first frame.
            if (!parseNumber(*v, n) || n < 0) return platform::fail("--frames needs a whole number of frames, not '" + *v + "'");
            o.frames = n;
        } else if (flag == "--hunts") {
            long long n = 0;
            if (!parseNumber(*v, n) || n < 1) return platform::fail("--hunts needs a whole number of hunts from 1, not '" + *v + "'");
            o.hunts = n;
        } else if (flag == "--seed") {
            std::uint32_t n = 0;
            // The unsigned 32-bit type sets the range: from_chars refuses a minus sign and
            // anything above 4294967295.
            if (!parseNumber(*v, n)) return platform::fail("--seed needs a whole number from 0 to 4294967295, not '" + *v + "'");
            o.seed = n;
        } else if (flag == "--frame-rate") {
            int n = 0;
            if (!parseNumber(*v, n) || n < kSlowestFrameRate || n > kFastestFrameRate)
                return platform::fail("--frame-rate needs a whole number of frames a second from " +
                                      std::to_string(kSlowestFrameRate) + " to " + std::to_string(kFastestFrameRate) +
                                      ", not '" + *v + "'");
            o.frameRate = n;
            // frameRate is 60 by default, so its value alone cannot show that the option was
            // given.
            frameRateGiven = true;
        } else if (v->empty()) {
            // The number branches above refuse an empty text themselves; this covers the names and
            // paths below. An empty --data-dir would otherwise pass for one not given.
            return platform::fail("option " + flag + " needs a non-empty value");
        } else if (flag == "--scene") {
            o.scene = *v;
        } else if (flag == "--data-dir") {
            o.dataDir = *v;
        } else if (flag == "--log") {
            o.logFile = *v;
        } else if (flag == "--assets") {
            o.assets = *v;
        } else {
            o.screenshot = *v;
        }
    }
    // Checked after the loop so that "--hunts 3 --autoplay" is as good as the reverse order.
    if (o.hunts && !o.autoplay) return platform::fail("--hunts counts the hunts of --autoplay; give both");
    // A window's frames follow the display; only headless frames have a rate to set.
    if (frameRateGiven && !o.headless) return platform::fail("--frame-rate sets the frames of a --headless run");
    // The environment is consulted only here, so --data-dir wins over XDG_DATA_HOME and HOME.
    if (o.dataDir.empty()) o.dataDir = defaultDataDir(environment);
    return o;
}

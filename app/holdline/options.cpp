/*
 * Turns the command-line arguments into an Options value, or into one line of error text.
 * ParseOptions makes a single pass, splitting each argument into a name and an optional inline
 * value, then hands it to one of two local helpers: one for switches, one for options that carry a
 * value. Numbers and sizes are checked on the spot, while rules that tie two options together wait
 * until the pass is over, so arguments may come in any order. The first problem ends the parse,
 * leaving `out` partly filled, so callers should use it only after a true result.
 */
#include "app/holdline/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace holdline {

namespace {

// Needs at least one character before the extension: "a.PNG" passes, a bare ".png" does not. The
// length test must come first, because size() - 4 would wrap round on a shorter string and substr
// would throw.
bool EndsWithPng(const std::string& s) {
    if (s.size() < 5) return false;
    std::string tail = s.substr(s.size() - 4);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // the bytes of a non-ASCII file name can be where char is signed.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

}  // namespace

// One string literal with static lifetime, so the caller frees nothing. The parser does not read
// it: an option added or changed below has to be edited here by hand.
const char* UsageText() {
    return "Usage: holdline [options]\n"
           "  --scene NAME          open content/scenes/NAME.json (default: main)\n"
           "  --headless            run without a window or sound device, 1/60 s per frame\n"
           "  --frames N            stop after N frames\n"
           "  --screenshot FILE.png after the last frame, write what the window shows and exit\n"
           "                        (without --frames: after the first frame)\n"
           "  --screenshot-every N  with --screenshot: also FILE-<frame>.png every N frames\n"
           "  --data-dir DIR        keep the save file in DIR instead of the player's data folder\n"
           "  --content-dir DIR     read scenes and assets from DIR\n"
           "  --software            draw with the software renderer\n"
           "                        (also HOLDLINE_SOFTWARE_RENDERER=1)\n"
           "  --autoplay            a simulated new player plays (taps, purchases, drags)\n"
           "  --timeline FILE.csv   write one row per second of game time: gems, damage, level...\n"
           "  --events FILE.csv     write one row per event: time_s,event,detail (characters unlocked\n"
           "                        and bought, zombie kinds first seen, scenery changed, bosses won,\n"
           "                        figures fallen and back)\n"
           "  --seed N              repeatable random draws (and autoplay player)\n"
           "  --stop-buying-at S    with --autoplay: the player buys nothing after S seconds of\n"
           "                        game time (it still taps and answers the menus)\n"
           "  --report-zombies      twice a second of game time, a line on standard output:\n"
           "                        \"zombies SECONDS X,Y ...\", the zombies that can be hit, in\n"
           "                        view pixels (from the top left; the view is 720 high and as wide\n"
           "                        as the window's shape, 1280 at 16:9), nearest the line first\n"
           "  --window WxH          open the window W x H points large (with --headless: lay the\n"
           "                        game out for a screen that size, e.g. a phone's 844x390)\n"
           "  --help                show this list\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse into the same object survives.
    out = Options{};
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inline_value;
        // Splits at the first '=', so "--data-dir=a=b" gives the value "a=b". Arguments without
        // the leading "--" stay whole.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inline_value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Tests whether an inline value is present, not what it holds, so even "--headless=" with
        // nothing after the sign is refused.
        auto flag = [&](bool& target) {
            if (inline_value) {
                error = "option " + name + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        // Takes the inline value if there is one, else the next argument, moving the loop's own
        // index so that argument is not parsed again as an option. The next argument is taken
        // whatever it looks like: "--timeline --headless" names a file "--headless".
        auto value = [&](std::string& target) {
            if (inline_value) {
                target = *inline_value;
            } else if (i + 1 < args.size()) {
                target = args[++i];
            } else {
                error = "option " + name + " needs a value";
                return false;
            }
            if (target.empty()) {
                error = "option " + name + " needs a value";
                return false;
            }
            return true;
        };
        if (name == "--headless") {
            if (!flag(out.headless)) return false;
        } else if (name == "--software") {
            if (!flag(out.software)) return false;
        } else if (name == "--autoplay") {
            if (!flag(out.autoplay)) return false;
        } else if (name == "--report-zombies") {
            if (!flag(out.report_zombies)) return false;
        } else if (name == "--timeline") {
            if (!value(out.timeline)) return false;
        } else if (name == "--events") {
            if (!value(out.events)) return false;
        } else if (name == "--seed") {
            std::string text;
            if (!value(text)) return false;
            uint32_t n = 0;
            // from_chars skips no spaces and accepts no plus sign, and for an unsigned type no
            // minus either. Comparing `end` with the end of the text refuses trailing characters
            // such as "12x"; `ec` catches empty text and 4294967296, one past the largest value.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size()) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + text + "\"";
                return false;
            }
            out.seed = n;
        } else if (name == "--window") {
            std::string text;
            if (!value(text)) return false;
            const size_t x = text.find('x');
            int w = 0, h = 0;
            const char* end = text.data() + text.size();
            // The error codes need no check of their own, because a failed conversion leaves w or
            // h at 0 and the lower bound refuses it: "x390" passes the pointer test with w = 0,
            // then fails w >= 200. "844x390" gives 844 and 390, while "844x390x2" fails because
            // the second number stops before the end.
            const bool ok = x != std::string::npos &&
                            std::from_chars(text.data(), text.data() + x, w).ptr == text.data() + x &&
                            std::from_chars(text.data() + x + 1, end, h).ptr == end && w >= 200 && h >= 200 &&
                            w <= 8192 && h <= 8192;
            if (!ok) {
                error = "--window needs WIDTHxHEIGHT, each from 200 to 8192, not \"" + text + "\"";
                return false;
            }
            out.window = std::make_pair(w, h);
        } else if (name == "--help" || name == "-h") {
            if (!flag(out.help)) return false;
        } else if (name == "--scene") {
            if (!value(out.scene)) return false;
        } else if (name == "--data-dir") {
            if (!value(out.data_dir)) return false;
        } else if (name == "--content-dir") {
            if (!value(out.content_dir)) return false;
        } else if (name == "--screenshot") {
            if (!value(out.screenshot)) return false;
            if (!EndsWithPng(out.screenshot)) {
                error = "--screenshot needs a file name ending in .png";
                return false;
            }
        } else if (name == "--frames" || name == "--screenshot-every" || name == "--stop-buying-at") {
            std::string text;
            if (!value(text)) return false;
            // Signed, so "-5" parses as a number and is then refused by n < 1. "2.5" is refused
            // too, since parsing stops at the point. The three options share this check, and the
            // name picks the field at the end.
            long n = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size() || n < 1) {
                error = name + " needs a whole number of at least 1, not \"" + text + "\"";
                return false;
            }
            (name == "--frames" ? out.frames : name == "--stop-buying-at" ? out.stop_buying_at : out.screenshot_every) = n;
        } else {
            // Quotes the argument as typed, with any "=value" part that was cut from `name`. Stray
            // words without dashes end up here as well.
            error = "unknown option \"" + args[i] + "\" (see --help)";
            return false;
        }
    }
    // These checks come after the loop because the partner option may stand later on the line.
    // Testing the optional asks whether the option was given, not whether its number is nonzero.
    if (out.screenshot_every && out.screenshot.empty()) {
        error = "--screenshot-every needs --screenshot FILE.png";
        return false;
    }
    if (out.stop_buying_at && !out.autoplay) {
        error = "--stop-buying-at needs --autoplay";
        return false;
    }
    if (out.headless && !out.screenshot.empty()) {
        error = "--screenshot needs the window; it cannot be used with --headless";
        return false;
    }
    return true;
}

}  // namespace holdline

/*
 * Gives the run's script its vocabulary and carries it out. Table pairs each command name with a
 * validator that judges the words alone, without an engine, and Run performs one command against
 * the engine. Run converts arguments and looks up operations without testing the results again, so
 * it must be given only commands that passed Table's validators. The command "call" leads one
 * level deeper, into the map built by Operations, where each public operation has its own check
 * and action. Managers are looked up through their Instance when a command runs, and a missing one
 * costs a warning, not the run. Presses, releases and the back key go through the input queue,
 * while a tap goes straight to the event system so that its outcome can be traced at once.
 */
#include "app/ScriptCommands.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>

#include "engine/core/Engine.h"
#include "engine/input/PointerTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/ads/AdNetwork.h"
#include "services/ads/ZuADInterstitialManager.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "services/ads/ZuAdRewardTypeName.h"
#include "services/gameservices/ZuGameServiceManager.h"

namespace {
using Args = std::vector<std::string>;
using engine::Script;
// A scripted tap is a finger of its own, apart from press and release.
constexpr int kTapPointerId = 0;

// The largest clock move one command may make: a century.
constexpr double kMaxClockMoveSeconds = 100.0 * 365.25 * 86400.0;
// The device clock stays within the years a date is written with (four digits).
constexpr int kFirstClockYear = 1900;
constexpr int kLastClockYear = 9999;

// A finite number; "nan", "inf" and out-of-range values are not numbers here.
std::optional<double> ToNumber(const std::string& s) {
    // strtod sets errno on a range error but never clears it, so a value left by an earlier call
    // would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // An end still at the start means no number was read, as with an empty text; a character left
    // at the end refuses "12x". "nan" and "inf" parse without an error, so only isfinite catches
    // them. What strtod itself allows still passes, such as leading blanks, exponents and
    // hexadecimal.
    if (errno != 0 || end == s.c_str() || *end != '\0' || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole number that fits an int.
std::optional<int> ToInt(const std::string& s) {
    const std::optional<double> v = ToNumber(s);
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined. A double holds every 32-bit int exactly, so the limits themselves pass. "1e3"
    // gives 1000 and "3.0" gives 3, while "2.5" is refused because its floor is 2.
    if (!v || *v != std::floor(*v) || *v < std::numeric_limits<int>::min() ||
        *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

// Only these four spellings count, in lower case. An empty result means "not a boolean" and
// differs from a result that holds false.
std::optional<bool> ToBool(const std::string& s) {
    if (s == "true" || s == "1")
        return true;
    if (s == "false" || s == "0")
        return false;
    return std::nullopt;
}

std::optional<ZuScoreReason> ToReason(const std::string& s) {
    if (s == "roll")
        return ZuScoreReason::Roll;
    if (s == "land")
        return ZuScoreReason::Land;
    if (s == "wall")
        return ZuScoreReason::Wall;
    if (s == "coin")
        return ZuScoreReason::Coin;
    return std::nullopt;
}

// Walks the enum from Continue up to but not including End, so it relies on consecutive values
// with End last. A type added between them is accepted here as soon as ZuAdRewardTypeName has a
// name for it.
std::optional<ZuAdRewardType> ToRewardType(const std::string& s) {
    for (int i = static_cast<int>(ZuAdRewardType::Continue);
         i < static_cast<int>(ZuAdRewardType::End); ++i) {
        const auto type = static_cast<ZuAdRewardType>(i);
        if (s == ZuAdRewardTypeName(type))
            return type;
    }
    return std::nullopt;
}

// One public operation reachable by `call`: its argument check and its action.
struct Operation {
    // Gets the arguments after the operation's name; an empty result means they are good, a text
    // says what is wrong.
    Script::Validator check;
    // Dereferences its conversions untested, so it may only get arguments that check has accepted.
    std::function<void(engine::Engine&, const Args&)> run;
};

// Serves plain commands such as "back" as well as operations of "call", whose name is cut off
// before the check.
Script::Validator NoArgs() {
    return [](const Args& a) -> std::optional<std::string> {
        if (!a.empty())
            return std::string("takes no argument");
        return std::nullopt;
    };
}
Script::Validator OneBool() {
    return [](const Args& a) -> std::optional<std::string> {
        // The negation asks whether there is a value, not what it is: "false" converts to an
        // optional holding false and passes.
        if (a.size() != 1 || !ToBool(a[0]))
            return std::string("takes true or false");
        return std::nullopt;
    };
}
Script::Validator OneInt() {
    return [](const Args& a) -> std::optional<std::string> {
        if (a.size() != 1 || !ToInt(a[0]))
            return std::string("takes one whole number from -2147483648 to 2147483647");
        return std::nullopt;
    };
}

// Wraps an action on the game manager. The operation map is built once and kept, so the closure
// holds only the action and finds the manager anew at each call; a captured manager could be gone
// by then.
template <typename F>
std::function<void(engine::Engine&, const Args&)> OnGame(F f) {
    return [f](engine::Engine& e, const Args& a) {
        if (!ZuGameManager::Instance) {
            e.log().Warning("call: there is no game manager");
            return;
        }
        f(*ZuGameManager::Instance, a);
    };
}
template <typename F>
std::function<void(engine::Engine&, const Args&)> OnData(F f) {
    return [f](engine::Engine& e, const Args& a) {
        if (!ZuDataManager::Instance) {
            e.log().Warning("call: there is no data manager");
            return;
        }
        f(*ZuDataManager::Instance, a);
    };
}

// Unlike OnGame and OnData it drops the arguments, so it suits only operations checked by NoArgs.
template <typename F>
std::function<void(engine::Engine&, const Args&)> OnServices(F f) {
    return [f](engine::Engine& e, const Args&) {
        if (!ZuGameServiceManager::Instance) {
            e.log().Warning("call: there is no game-service manager");
            return;
        }
        f(*ZuGameServiceManager::Instance);
    };
}

// Built at the first use and shared by the validator of "call" and by Run, so both know the same
// names. The dots in a name have no meaning here: the whole text is the key. A new operation needs
// one entry, whose check must cover everything its action dereferences.
const std::map<std::string, Operation, std::less<>>& Operations() {
    using GM = ZuGameManager;
    using DM = ZuDataManager;
    static const std::map<std::string, Operation, std::less<>> ops = {
        {"FinishStartSplashPanel",
         {[](const Args& a) -> std::optional<std::string> {
              // The order matters: the size test makes a[0] valid, and the conversion test makes
              // the dereferences after it valid.
              if (a.size() != 1 || !ToNumber(a[0]) || *ToNumber(a[0]) < 0.0 ||
                  *ToNumber(a[0]) > 1000.0)
                  return std::string("takes frames per second from 0 to 1000");
              return std::nullopt;
          },
          OnGame([](GM& g, const Args& a) {
              g.FinishStartSplashPanel(static_cast<float>(*ToNumber(a[0])));
          })}},
        {"SetNextGameState",
         {[](const Args& a) -> std::optional<std::string> {
              // None is also what an unknown name is taken to give, so it counts as an error
              // unless the word is "None" itself.
              if (a.size() != 1 ||
                  (ZuGameStateFromName(a[0]) == ZuGameState::None && a[0] != "None"))
                  return std::string("takes a state name");
              return std::nullopt;
          },
          OnGame([](GM& g, const Args& a) { g.SetNextGameState(ZuGameStateFromName(a[0])); })}},
        {"StartHomeBeginState",
         {NoArgs(), OnGame([](GM& g, const Args&) { g.StartHomeBeginState(); })}},
        {"StartHomeEndState",
         {NoArgs(), OnGame([](GM& g, const Args&) { g.StartHomeEndState(); })}},
        {"StartPlayBeginState",
         {NoArgs(), OnGame([](GM& g, const Args&) { g.StartPlayBeginState(); })}},
        {"StartPlayState", {NoArgs(), OnGame([](GM& g, const Args&) { g.StartPlayState(); })}},
        {"StartPlayDeadBeginState",
         {NoArgs(), OnGame([](GM& g, const Args&) { g.StartPlayDeadBeginState(); })}},
        {"StartPlayEndState",
         {NoArgs(), OnGame([](GM& g, const Args&) { g.StartPlayEndState(); })}},
        {"StartResultBeginState",
         {NoArgs(), OnGame([](GM& g, const Args&) { g.StartResultBeginState(); })}},
        {"StartResultEndState",
         {NoArgs(), OnGame([](GM& g, const Args&) { g.StartResultEndState(); })}},
        {"ContinuePlayState",
         {OneBool(), OnGame([](GM& g, const Args& a) { g.ContinuePlayState(*ToBool(a[0])); })}},
        {"PausePlayState",
         {OneBool(), OnGame([](GM& g, const Args& a) { g.PausePlayState(*ToBool(a[0])); })}},
        {"ResumePlayState", {NoArgs(), OnGame([](GM& g, const Args&) { g.ResumePlayState(); })}},
        {"BackNavigation", {NoArgs(), OnGame([](GM& g, const Args&) { g.BackNavigation(); })}},
        {"ZuDataManager.AddCurrentScore",
         {[](const Args& a) -> std::optional<std::string> {
              if (a.size() != 2 || !ToInt(a[0]) || !ToReason(a[1]))
                  return std::string("takes a whole number and roll|land|wall|coin");
              return std::nullopt;
          },
          OnData([](DM& d, const Args& a) { d.AddCurrentScore(*ToInt(a[0]), *ToReason(a[1])); })}},
        {"ZuDataManager.AddCoin",
         {OneInt(), OnData([](DM& d, const Args& a) { d.AddCoin(*ToInt(a[0])); })}},
        {"ZuDataManager.ContinueByUsingCoin", {NoArgs(), OnData([](DM& d, const Args&) {
                                                   // A script cannot see a return value, so the result
                                                   // goes into the trace, after the operation has run.
                                                   const bool ok = d.ContinueByUsingCoin();
                                                   d.engine()
                                                       .trace()
                                                       .Event("call")
                                                       .Str("op",
                                                            "ZuDataManager.ContinueByUsingCoin")
                                                       .Bool("result", ok);
                                               })}},
        {"ZuADRewardVideoManager.ShowAd",
         {[](const Args& a) -> std::optional<std::string> {
              if (a.size() != 1 || !ToRewardType(a[0]))
                  return std::string("takes a reward type (Continue, ShopCoin, ...)");
              return std::nullopt;
          },
          [](engine::Engine& e, const Args& a) {
              if (!ZuADRewardVideoManager::Instance) {
                  e.log().Warning("call: there is no rewarded-video manager");
                  return;
              }
              ZuADRewardVideoManager::Instance->ShowAd(true, *ToRewardType(a[0]));
          }}},
        {"ZuADInterstitialManager.ShowAd",
         {NoArgs(),
          [](engine::Engine& e, const Args&) {
              if (!ZuADInterstitialManager::Instance) {
                  e.log().Warning("call: there is no interstitial manager");
                  return;
              }
              ZuADInterstitialManager::Instance->ShowAd();
          }}},
        {"ZuDataManager.SetDailyRewardStartDate",
         {[](const Args& a) -> std::optional<std::string> {
              // The bound comes from DailyRewardTypeCount while the message spells the range out,
              // so the two have to change together.
              if (a.size() != 2 || !ToInt(a[0]) || *ToInt(a[0]) < 0 ||
                  *ToInt(a[0]) >= ZuDataManager::DailyRewardTypeCount)
                  return std::string("takes a reward index 0-2 and YYYY-MM-DDTHH:MM:SS");
              std::string why;
              if (!engine::DateTime::Parse(a[1], &why))
                  return why;
              return std::nullopt;
          },
          OnData([](DM& d, const Args& a) {
              // The key is the prefix followed by the index, so index 1 ends in "1". The date is
              // parsed a second time without a test because the check has already parsed the same
              // text.
              d.SetDailyRewardStartDate(
                  ZuDataManager::strDailyRewardDatePrefix + std::to_string(*ToInt(a[0])),
                  *engine::DateTime::Parse(a[1]));
          })}},
        {"ZuDataManager.ResetAllData",
         {NoArgs(), OnData([](DM& d, const Args&) { d.ResetAllData(); })}},
        {"ZuGameServiceManager.SignOut",
         {NoArgs(), OnServices([](ZuGameServiceManager& m) { m.SignOut(); })}},
        {"ZuGameServiceManager.ShowLeaderboardScore",
         {NoArgs(), OnServices([](ZuGameServiceManager& m) { m.ShowLeaderboardScore(); })}},
        {"ZuGameServiceManager.ShowAchievements",
         {NoArgs(), OnServices([](ZuGameServiceManager& m) { m.ShowAchievements(); })}},
    };
    return ops;
}

// No arguments are valid and stand for the centre that PointAt fills in; a single number is
// refused.
std::optional<std::string> CheckPoint(const Args& a) {
    if (a.empty())
        return std::nullopt;
    if (a.size() != 2 || !ToNumber(a[0]) || !ToNumber(a[1]))
        return std::string("takes x y or nothing");
    return std::nullopt;
}

engine::PointerEvent PointAt(engine::Engine& e, engine::PointerPhase phase, const Args& a) {
    engine::PointerEvent ev;
    ev.phase = phase;
    // Without a point: the centre of the canvas on this screen.
    const engine::DeviceInfo& d = e.device();
    // Worked out at each call from the device's present size and insets, so the centre follows a
    // change of screen. A given point replaces it unchanged, in the same canvas coordinates and
    // without clamping.
    ev.position = engine::Canvas::Fit(d.screenWidth, d.screenHeight, d.safeInsets).center();
    if (a.size() == 2)
        ev.position = {static_cast<float>(*ToNumber(a[0])), static_cast<float>(*ToNumber(a[1]))};
    return ev;
}

// Puts together again an object path whose names contain spaces: "Panel/Play" and "Btn" become
// "Panel/Play Btn".
std::string Join(const Args& a) {
    std::string s;
    for (size_t i = 0; i < a.size(); ++i) {
        if (i)
            s += ' ';
        s += a[i];
    }
    return s;
}

// True when the object's path ends with the names of `suffix` ("Panel/Play Btn").
bool PathEndsWith(const std::string& path, const std::string& suffix) {
    if (path == suffix)
        return true;
    // The path must be strictly longer, or the index of the character before the suffix would wrap
    // below zero. That character has to be a slash so that only whole names match: "Play Btn" fits
    // "Panel/Play Btn" but not "Panel/BigPlay Btn".
    return path.size() > suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           path[path.size() - suffix.size() - 1] == '/';
}

// A finger's tap at the centre of the object's rectangle, through the event system: a tap on
// a covered or blocked object reaches what lies in front of it instead and is refused.
void Tap(engine::Engine& e, const std::string& target) {
    std::vector<engine::GameObject*> matches;
    // A leading "@" selects by component class instead of by path, as in "@ZuUIHomeToPlayBtn".
    const bool byClass = !target.empty() && target[0] == '@';
    const std::string name = byClass ? target.substr(1) : target;
    e.ForEachObject([&](engine::GameObject& o) {
        // Inactive and destroyed objects are left out, so a hidden twin does not make a name
        // ambiguous.
        if (!o.activeInHierarchy() || o.isDestroyed())
            return;
        if (byClass ? o.GetComponentByTypeName(name) != nullptr : PathEndsWith(o.Path(), name)) {
            matches.push_back(&o);
        }
    });
    // Exactly one match is required; taking the first of several would let the order of the walk
    // decide what is tapped.
    if (matches.size() != 1) {
        const char* why =
            matches.empty() ? "no active object matches" : "several active objects match";
        e.log().Warning("tap {}: refused, {}", target, why);
        // No single object was found, so the trace shows the target as the script wrote it; the
        // later events show the object's full path.
        e.trace().Event("tap").Str("path", target).Bool("accepted", false).Str("refused", why);
        return;
    }
    engine::GameObject& o = *matches[0];
    engine::EventSystem* es = engine::EventSystem::Current(e);
    if (!es) {
        e.log().Warning("tap {}: refused, there is no event system", target);
        e.trace().Event("tap").Str("path", o.Path()).Bool("accepted", false);
        return;
    }
    engine::PointerEvent ev;
    ev.pointerId = kTapPointerId;
    ev.position = engine::RectTransform::CanvasRect(o).center();
    // Asked before the tap is sent, because what the click sets off may change the object tree.
    engine::PointerTarget* wanted = es->ReceiverFor(&o);
    ev.phase = engine::PointerPhase::Down;
    es->OnPointer(ev);
    ev.phase = engine::PointerPhase::Up;
    es->OnPointer(ev);
    engine::GameObject* clicked = es->lastClickObject();
    // Receivers are compared rather than objects, so a click that lands on another object with the
    // same receiver still counts. An object without a receiver is never accepted.
    const bool accepted = wanted && clicked && es->ReceiverFor(clicked) == wanted;
    e.trace().Event("tap").Str("path", o.Path()).Bool("accepted", accepted);
}
}  // namespace

// Each name here needs its branch in Run, which passes over a name it does not know without a
// word.
const Script::CommandTable& ScriptCommands::Table() {
    static const Script::CommandTable table = {
        {"press", CheckPoint},
        {"release", CheckPoint},
        {"tap",
         [](const Args& a) -> std::optional<std::string> {
             // More than one word is fine, since Run joins them into one path.
             if (a.empty())
                 return std::string("takes an object path or @ComponentClass");
             return std::nullopt;
         }},
        {"back", NoArgs()},
        {"app-pause", NoArgs()},
        {"app-resume", NoArgs()},
        {"clock",
         [](const Args& a) -> std::optional<std::string> {
             // The sign is required and read apart from the number. A bare "+" fails on its size,
             // and "+-5" fails because the rest, "-5", is below zero.
             if (a.size() != 1 || a[0].size() < 2 || (a[0][0] != '+' && a[0][0] != '-') ||
                 !ToNumber(a[0].substr(1)) || *ToNumber(a[0].substr(1)) < 0.0 ||
                 *ToNumber(a[0].substr(1)) > kMaxClockMoveSeconds)
                 return std::string("takes +SECONDS or -SECONDS, at most a century (3155760000)");
             return std::nullopt;
         }},
        {"ad",
         [](const Args& a) -> std::optional<std::string> {
             if (a.size() != 1 || (a[0] != "complete" && a[0] != "close"))
                 return std::string("takes complete or close");
             return std::nullopt;
         }},
        {"call",
         [](const Args& a) -> std::optional<std::string> {
             if (a.empty())
                 return std::string("takes an operation");
             auto it = Operations().find(a[0]);
             if (it == Operations().end())
                 return fmt::format("unknown operation \"{}\"", a[0]);
             // The check sees only what follows the operation's name: "call PausePlayState true"
             // hands it just "true".
             return it->second.check(Args(a.begin() + 1, a.end()));
         }},
        {"quit", NoArgs()},
    };
    return table;
}

// Expects a command that Table's validators accepted. What is wrong only at run time, such as a
// missing manager or no open ad, ends in a warning.
void ScriptCommands::Run(engine::Engine& e, const engine::ScriptCommand& cmd) {
    const Args& a = cmd.args;
    if (cmd.name == "press") {
        e.input().QueuePointer(PointAt(e, engine::PointerPhase::Down, a));
    } else if (cmd.name == "release") {
        e.input().QueuePointer(PointAt(e, engine::PointerPhase::Up, a));
    } else if (cmd.name == "tap") {
        Tap(e, Join(a));
    } else if (cmd.name == "back") {
        e.input().QueueBackKeyUp();
    } else if (cmd.name == "app-pause") {
        e.SetApplicationPaused(true);
    } else if (cmd.name == "app-resume") {
        e.SetApplicationPaused(false);
    } else if (cmd.name == "clock") {
        const double s = *ToNumber(a[0].substr(1));
        // The number was checked to be zero or more, so the direction comes from the sign alone:
        // "-90" gives 90 and then a move of -90 seconds.
        const double move = a[0][0] == '-' ? -s : s;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
        // The target time is worked out before Advance is called, so a refused move leaves the
        // clock as it was. The century limit on one command is not enough, because moves add up:
        // from 2024, "-3155760000" lands in 1924, and the same command again would reach 1824 and
        // is refused.
        e.clock().Now().AddSeconds(move).ToCivil(y, mo, d, h, mi, sec);
        if (y < kFirstClockYear || y > kLastClockYear) {
            e.log().Warning("line {}: clock {} refused: the clock would leave the years {} to {}",
                            cmd.line, a[0], kFirstClockYear, kLastClockYear);
            return;
        }
        e.clock().Advance(move);
        e.trace().Event("clock").Str("now", e.clock().Now().ToIso());
    } else if (cmd.name == "ad") {
        // As the player would: watch to the end, or close early.
        platform::AdNetwork* ads =
            ZuGameManager::Instance ? ZuGameManager::Instance->platform().adNetwork : nullptr;
        // With no game manager or no ad network the pointer is null and nothing is called, which
        // gives the same warning as having no ad open.
        const bool done = ads && (a[0] == "complete" ? ads->CompleteOpenAd() : ads->CloseOpenAd());
        if (!done)
            e.log().Warning("ad {}: no full-screen ad is open", a[0]);
    } else if (cmd.name == "call") {
        // The result of find is used without a test for the end, which holds because the validator
        // of "call" refuses unknown operations.
        const Operation& op = Operations().find(a[0])->second;
        op.run(e, Args(a.begin() + 1, a.end()));
    } else if (cmd.name == "quit") {
        e.Quit();
    }
}

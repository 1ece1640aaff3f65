/*
 * Turns the ad, share and exit calls into one "host" trace event each, the method's name followed
 * by its arguments, so the calls of a run can be read back in order; the back-key exit also leaves
 * a flag behind.
 */
#include "engine/base/Log.h"
#include "platform/HostBridge.h"

namespace game {
namespace {
// Texts are quoted; quotes and backslashes inside are escaped so the line stays one event.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    // Without the continue the raw newline would follow its escape and split the event over two
    // lines.
    if (c == '\n') { out += "\\n"; continue; }
    out += c;
  }
  return out + "\"";
}
}  // namespace

void TraceHost::showBannerAd(int position) { eng::trace("host", "showBannerAd " + std::to_string(position)); }
void TraceHost::hideBannerAd() { eng::trace("host", "hideBannerAd"); }
void TraceHost::showFullScreenAd() { eng::trace("host", "showFullScreenAd"); }

void TraceHost::share(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
                      const std::string& t5) {
  eng::trace("host", "share " + quoted(t1) + " " + quoted(t2) + " " + quoted(t3) + " " + quoted(t4) + " " + quoted(t5));
}

void TraceHost::exitByBackKey() {
  eng::trace("host", "exitByBackKey");
  exitRequested_ = true;
}

}  // namespace game

/*
 * Passes the game's host calls on to the page. Each method calls trace_ before the page's hook, so
 * the call is already traced if the hook throws. Nothing comes back from the page: the hooks'
 * results are dropped, and the game cannot tell whether an advertisement or share took place.
 */
#include "web/WebHost.h"

#include <emscripten.h>

EM_JS(void, js_host_banner, (int position), { Module.tarnwickHost.showBannerAd(position); });
EM_JS(void, js_host_hide_banner, (), { Module.tarnwickHost.hideBannerAd(); });
EM_JS(void, js_host_full_screen_ad, (), { Module.tarnwickHost.showFullScreenAd(); });
EM_JS(void, js_host_share, (const char* t1, const char* t2, const char* t3, const char* t4, const char* t5), {
  Module.tarnwickHost.share(UTF8ToString(t1), UTF8ToString(t2), UTF8ToString(t3), UTF8ToString(t4),
                            UTF8ToString(t5));
});
EM_JS(void, js_host_exit, (), { Module.tarnwickHost.exitByBackKey(); });

namespace web {

void WebHost::showBannerAd(int position) {
  trace_.showBannerAd(position);
  js_host_banner(position);
}

void WebHost::hideBannerAd() {
  trace_.hideBannerAd();
  js_host_hide_banner();
}

void WebHost::showFullScreenAd() {
  trace_.showFullScreenAd();
  js_host_full_screen_ad();
}

void WebHost::share(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
                    const std::string& t5) {
  trace_.share(t1, t2, t3, t4, t5);
  // The pointers need to last only for this call, since UTF8ToString builds separate JavaScript
  // strings.
  js_host_share(t1.c_str(), t2.c_str(), t3.c_str(), t4.c_str(), t5.c_str());
}

void WebHost::exitByBackKey() {
  trace_.exitByBackKey();
  js_host_exit();
}

}  // namespace web

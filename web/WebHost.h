#pragma once
// The host calls in a web page: each is traced exactly as the headless front end traces it
// (game::TraceHost), then handed to the page's hook of the same name on
// Module.tarnwickHost (web/page/host.js). The hooks log by default; a portal replaces them
// with its own banner, advertisement, share and exit.

#include "platform/HostBridge.h"

namespace web {

class WebHost final : public game::HostBridge {
 public:
  void showBannerAd(int position) override;
  void hideBannerAd() override;
  void showFullScreenAd() override;
  void share(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
             const std::string& t5) override;
  bool hasExitByBackKey() const override { return true; }
  void exitByBackKey() override;

 private:
  game::TraceHost trace_;
};

}  // namespace web

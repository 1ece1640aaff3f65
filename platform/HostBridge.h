#pragma once
// The calls the game makes to the host that loads it: advertisements, sharing and exit. Plain
// calls that return at once and report nothing back.

#include <string>

namespace game {

// The game's title and store page, passed to share.
inline constexpr const char* kGameTitle = "Tarnwick";
// The store page is a neutral placeholder address that a publishing build replaces; it is only
// ever passed to the host's share sheet, never opened by the game.
inline constexpr const char* kStorePageLink = "https://tarnwick.example/store";

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual void showBannerAd(int position) = 0;
  virtual void hideBannerAd() = 0;
  virtual void showFullScreenAd() = 0;
  virtual void share(const std::string& t1, const std::string& t2, const std::string& t3,
                     const std::string& t4, const std::string& t5) = 0;
  // Whether the host offers the exit call; the game calls exitByBackKey() only then.
  virtual bool hasExitByBackKey() const = 0;
  virtual void exitByBackKey() = 0;
};

// A host that shows nothing and reports every call on the trace's "host" channel. `onExit`
// runs when the game asks to close (the headless front end ends the run).
class TraceHost : public HostBridge {
 public:
  void showBannerAd(int position) override;
  void hideBannerAd() override;
  void showFullScreenAd() override;
  void share(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
             const std::string& t5) override;
  bool hasExitByBackKey() const override { return true; }
  void exitByBackKey() override;

  bool exitRequested() const { return exitRequested_; }

 private:
  bool exitRequested_ = false;
};

}  // namespace game

#pragma once
// The host bridge on a device: plain calls to static methods of the host activity's Java class
// through JNI. A class or method the host does not have is looked up, found missing, and the
// call does nothing (the pending Java exception is cleared); the exit call is made only when
// the host's method exists.
//
// The activity class and the signatures the host implements:
//   static void showBannerAd(int position)      static void hideBannerAd()
//   static void showFullScreenAd()              static void exitByBackKey()
//   static void share(String title, String link, String t3, String t4, String t5)

#include <string>

#include <jni.h>

#include "platform/HostBridge.h"

namespace game {

// The Java class of the host activity, '/'-separated as JNI names it.
inline constexpr const char* kHostActivityClass = "org/tarnwick/game/AppActivity";

class JniHost : public HostBridge {
 public:
  // `vm` is the host's Java VM (given to the library when it is loaded); not owned.
  explicit JniHost(JavaVM* vm, std::string activityClass = kHostActivityClass);

  void showBannerAd(int position) override;
  void hideBannerAd() override;
  void showFullScreenAd() override;
  void share(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
             const std::string& t5) override;
  bool hasExitByBackKey() const override;
  void exitByBackKey() override;

 private:
  // A static method of the activity class with its JNI environment, or nothing.
  struct Method {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID id = nullptr;
    explicit operator bool() const { return id != nullptr; }
  };
  Method find(const char* name, const char* signature) const;
  void release(const Method& m) const;
  JNIEnv* environment() const;

  JavaVM* vm_;
  std::string activityClass_;
};

}  // namespace game

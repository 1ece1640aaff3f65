#pragma once
// The host bridge on a device: plain calls to static methods of the host activity's Java class
// through JNI.
//
// The class and its method IDs are resolved once, when the bridge is made, on the Java thread
// that creates the game, and the class is kept as a global reference. Looking the class up at
// call time would not work: a thread the VM sees only from native code resolves names with
// the system class loader, which does not know the app's classes. A class or method the host
// does not have is found missing then (reported once in the log, the pending Java exception
// cleared), and its call does nothing; the exit call is made only when the method exists.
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
  // `vm` is the host's Java VM (kept by the library when it is loaded); not owned. `env` is the
  // calling thread's environment, or null to ask `vm` for it. With neither, every call is a
  // no-op.
  JniHost(JavaVM* vm, JNIEnv* env, const std::string& activityClass = kHostActivityClass);
  ~JniHost() override;
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  void showBannerAd(int position) override;
  void hideBannerAd() override;
  void showFullScreenAd() override;
  void share(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
             const std::string& t5) override;
  bool hasExitByBackKey() const override { return exit_ != nullptr; }
  void exitByBackKey() override;

 private:
  jmethodID resolve(JNIEnv* env, const char* name, const char* signature) const;
  // The calling thread's environment. The game runs only on threads that call into it from
  // Java, which the VM has attached; on any other thread the call does nothing.
  JNIEnv* environment() const;
  // Calls a resolved `()V` method; `id` null does nothing.
  void callVoid(jmethodID id);
  // A host that throws does not stop the game: the exception is reported and cleared.
  static void clearException(JNIEnv* env);

  JavaVM* vm_;
  jclass activity_ = nullptr;  // global reference
  jmethodID showBanner_ = nullptr;
  jmethodID hideBanner_ = nullptr;
  jmethodID fullScreen_ = nullptr;
  jmethodID share_ = nullptr;
  jmethodID exit_ = nullptr;
};

}  // namespace game

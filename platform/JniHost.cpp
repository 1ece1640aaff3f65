/*
 * Turns host calls into static Java calls through JNI. The constructor finds the activity class
 * first and then the method IDs, which need it. Each later call checks its ID, gets the current
 * thread's environment, makes the call and clears what Java threw. A failed lookup leaves a null,
 * and that null is what turns the matching call into a no-op.
 */
#include "platform/JniHost.h"

#include "engine/base/Log.h"

namespace game {

namespace {
constexpr const char* kShareSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// GetEnv fails on a thread that is not attached to the VM; the result is then null and nothing is
// attached here.
JNIEnv* envOf(JavaVM* vm) {
  void* env = nullptr;
  if (vm && vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
  return nullptr;
}
}  // namespace

JniHost::JniHost(JavaVM* vm, JNIEnv* env, const std::string& activityClass) : vm_(vm) {
  if (!env) env = envOf(vm);
  if (!env) return;
  jclass local = env->FindClass(activityClass.c_str());
  if (!local || env->ExceptionCheck()) {
    // A failed lookup leaves a Java exception pending, and most JNI functions must not be called
    // until it is cleared.
    env->ExceptionClear();
    eng::log("HOST: no host activity class %s; host calls do nothing", activityClass.c_str());
    return;
  }
  // The local reference dies when the native call returns to Java, so only the global one may be
  // kept in the field.
  activity_ = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  if (!activity_) return;
  showBanner_ = resolve(env, "showBannerAd", "(I)V");
  hideBanner_ = resolve(env, "hideBannerAd", "()V");
  fullScreen_ = resolve(env, "showFullScreenAd", "()V");
  share_ = resolve(env, "share", kShareSignature);
  exit_ = resolve(env, "exitByBackKey", "()V");
}

JniHost::~JniHost() {
  if (!activity_) return;
  if (JNIEnv* env = environment()) env->DeleteGlobalRef(activity_);
}

jmethodID JniHost::resolve(JNIEnv* env, const char* name, const char* signature) const {
  jmethodID id = env->GetStaticMethodID(activity_, name, signature);
  // Each method is resolved on its own, so a host lacking one still gets the others.
  if (!id || env->ExceptionCheck()) {
    env->ExceptionClear();
    eng::log("HOST: the host activity has no static method %s%s; that call does nothing", name, signature);
    return nullptr;
  }
  return id;
}

JNIEnv* JniHost::environment() const { return envOf(vm_); }

void JniHost::clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return;
  env->ExceptionDescribe();
  env->ExceptionClear();
}

void JniHost::callVoid(jmethodID id) {
  if (!id) return;
  JNIEnv* env = environment();
  if (!env) return;
  env->CallStaticVoidMethod(activity_, id);
  clearException(env);
}

void JniHost::showBannerAd(int position) {
  if (!showBanner_) return;
  JNIEnv* env = environment();
  if (!env) return;
  // The argument goes through C varargs, so its type must match the "(I)V" signature; hence the
  // jint.
  env->CallStaticVoidMethod(activity_, showBanner_, jint(position));
  clearException(env);
}

void JniHost::hideBannerAd() { callVoid(hideBanner_); }
void JniHost::showFullScreenAd() { callVoid(fullScreen_); }

void JniHost::share(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
                    const std::string& t5) {
  if (!share_) return;
  JNIEnv* env = environment();
  if (!env) return;
  jstring texts[5] = {env->NewStringUTF(t1.c_str()), env->NewStringUTF(t2.c_str()), env->NewStringUTF(t3.c_str()),
                      env->NewStringUTF(t4.c_str()), env->NewStringUTF(t5.c_str())};
  env->CallStaticVoidMethod(activity_, share_, texts[0], texts[1], texts[2], texts[3], texts[4]);
  clearException(env);
  // Frees the strings now instead of when control returns to Java, so repeated shares within one
  // native call do not pile up local references.
  for (jstring t : texts)
    if (t) env->DeleteLocalRef(t);
}

void JniHost::exitByBackKey() {
  // Unlike the other calls, a missing exit method is logged at each attempt.
  if (!exit_) {
    eng::log("HOST: the host activity has no exitByBackKey");
    return;
  }
  callVoid(exit_);
}

}  // namespace game

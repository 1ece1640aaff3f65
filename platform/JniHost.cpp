#include "platform/JniHost.h"

#include "engine/base/Log.h"

namespace game {

JniHost::JniHost(JavaVM* vm, std::string activityClass) : vm_(vm), activityClass_(std::move(activityClass)) {}

JNIEnv* JniHost::environment() const {
  if (!vm_) return nullptr;
  void* env = nullptr;
  if (vm_->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
  // The game's thread is the host's render thread; attach it if the host has not.
  JNIEnv* attached = nullptr;
  if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) == JNI_OK) return attached;
  return nullptr;
}

JniHost::Method JniHost::find(const char* name, const char* signature) const {
  Method m;
  m.env = environment();
  if (!m.env) return m;
  m.cls = m.env->FindClass(activityClass_.c_str());
  if (!m.cls || m.env->ExceptionCheck()) {
    m.env->ExceptionClear();
    m.cls = nullptr;
    return m;
  }
  m.id = m.env->GetStaticMethodID(m.cls, name, signature);
  if (!m.id || m.env->ExceptionCheck()) {
    m.env->ExceptionClear();
    m.id = nullptr;
  }
  return m;
}

void JniHost::release(const Method& m) const {
  if (m.env && m.env->ExceptionCheck()) m.env->ExceptionClear();  // a throwing host does not stop the game
  if (m.env && m.cls) m.env->DeleteLocalRef(m.cls);
}

void JniHost::showBannerAd(int position) {
  const Method m = find("showBannerAd", "(I)V");
  if (m) m.env->CallStaticVoidMethod(m.cls, m.id, jint(position));
  release(m);
}

void JniHost::hideBannerAd() {
  const Method m = find("hideBannerAd", "()V");
  if (m) m.env->CallStaticVoidMethod(m.cls, m.id);
  release(m);
}

void JniHost::showFullScreenAd() {
  const Method m = find("showFullScreenAd", "()V");
  if (m) m.env->CallStaticVoidMethod(m.cls, m.id);
  release(m);
}

void JniHost::share(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
                    const std::string& t5) {
  const Method m = find("share", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                 "Ljava/lang/String;)V");
  if (m) {
    jstring texts[5] = {m.env->NewStringUTF(t1.c_str()), m.env->NewStringUTF(t2.c_str()),
                        m.env->NewStringUTF(t3.c_str()), m.env->NewStringUTF(t4.c_str()),
                        m.env->NewStringUTF(t5.c_str())};
    m.env->CallStaticVoidMethod(m.cls, m.id, texts[0], texts[1], texts[2], texts[3], texts[4]);
    for (jstring t : texts)
      if (t) m.env->DeleteLocalRef(t);
  }
  release(m);
}

bool JniHost::hasExitByBackKey() const {
  const Method m = find("exitByBackKey", "()V");
  const bool found = bool(m);
  release(m);
  return found;
}

void JniHost::exitByBackKey() {
  const Method m = find("exitByBackKey", "()V");
  if (m) m.env->CallStaticVoidMethod(m.cls, m.id);
  else eng::log("HOST: the host activity has no exitByBackKey");
  release(m);
}

}  // namespace game

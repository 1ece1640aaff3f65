// The native side of org.tarnwick.game.GameLib: JNI_OnLoad keeps the VM, and each native
// method forwards to the one running DeviceGame. The host calls them one at a time (its UI or
// render thread, or any other Java thread); none of them may be called concurrently.

#include <jni.h>

#include <memory>
#include <string>

#include "device/DeviceGame.h"
#include "device/DeviceLog.h"
#include "platform/JniHost.h"

namespace {

JavaVM* g_vm = nullptr;
// Owned; deleted by destroy. A plain pointer, so nothing is torn down behind the VM's back
// when the process exits without destroy.
device::DeviceGame* g_game = nullptr;

std::string utf8(JNIEnv* env, jstring s) {
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) return {};
  std::string out(chars);
  env->ReleaseStringUTFChars(s, chars);
  return out;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  g_vm = vm;
  return JNI_VERSION_1_6;
}

JNIEXPORT jboolean JNICALL Java_org_tarnwick_game_GameLib_create(JNIEnv* env, jclass, jstring assetDir,
                                                                 jstring dataDir, jint width, jint height,
                                                                 jstring traceFile) {
  if (g_game) {
    device::platformLog("GAME: create called while the game runs; destroy it first");
    return JNI_FALSE;
  }
  device::DeviceOptions options{utf8(env, assetDir), utf8(env, dataDir), utf8(env, traceFile), width, height};
  // The activity class is resolved here, on the Java thread that creates the game, whose
  // class loader knows the app's classes.
  g_game = device::DeviceGame::start(options, std::make_unique<game::JniHost>(g_vm, env), env).release();
  return g_game ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_tarnwick_game_GameLib_advance(JNIEnv*, jclass, jint frames) {
  if (g_game) g_game->advance(frames);
}

JNIEXPORT void JNICALL Java_org_tarnwick_game_GameLib_touch(JNIEnv*, jclass, jint phase, jint id, jfloat x,
                                                            jfloat y) {
  if (g_game) g_game->touch(phase, id, x, y);
}

JNIEXPORT void JNICALL Java_org_tarnwick_game_GameLib_backKey(JNIEnv*, jclass) {
  if (g_game) g_game->backKey();
}

JNIEXPORT void JNICALL Java_org_tarnwick_game_GameLib_pause(JNIEnv*, jclass) {
  if (g_game) g_game->pause();
}

JNIEXPORT void JNICALL Java_org_tarnwick_game_GameLib_resume(JNIEnv*, jclass) {
  if (g_game) g_game->resume();
}

JNIEXPORT void JNICALL Java_org_tarnwick_game_GameLib_resize(JNIEnv*, jclass, jint width, jint height) {
  if (g_game) g_game->resize(width, height);
}

JNIEXPORT jboolean JNICALL Java_org_tarnwick_game_GameLib_copyFrame(JNIEnv* env, jclass, jintArray pixels) {
  if (!g_game || !pixels) return JNI_FALSE;
  const size_t needed = size_t(g_game->width()) * size_t(g_game->height());
  if (size_t(env->GetArrayLength(pixels)) < needed) return JNI_FALSE;
  jint* out = env->GetIntArrayElements(pixels, nullptr);
  if (!out) return JNI_FALSE;
  const bool copied = g_game->copyFrame(reinterpret_cast<uint32_t*>(out), needed);
  env->ReleaseIntArrayElements(pixels, out, 0);
  return copied ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_tarnwick_game_GameLib_renderGl(JNIEnv*, jclass) {
  if (g_game) g_game->renderGl();
}

JNIEXPORT void JNICALL Java_org_tarnwick_game_GameLib_destroy(JNIEnv*, jclass) {
  delete g_game;
  g_game = nullptr;
}

}  // extern "C"

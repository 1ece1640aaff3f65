// The device host bridge against a stand-in Java VM: the class is looked up once, when the
// bridge is made, and kept as a global reference; the calls reach the activity's static methods
// with the right signatures; a missing class or method makes its call do nothing. The real VM
// plays the game through the same bridge in tests/jvm.

#ifdef TARNWICK_HAVE_JNI

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/JniHost.h"

namespace {

// A fake activity: the methods it has (name + signature) and the calls they received.
struct FakeActivity {
  // findClass compares the requested name with this one, so a bridge made for another class name
  // fails its lookup.
  std::string className = game::kHostActivityClass;
  // An entry is the name with its signature straight after it, as in "showBannerAd(I)V".
  std::set<std::string> methods;
  std::vector<std::string> calls;
  // A deque, because adding at its end never moves the strings already there; in a vector, growth
  // would leave earlier jstrings dangling.
  std::deque<std::string> strings;  // jstrings point at these
  // Set by a failed class or method lookup and reset only by exceptionClear, so a test can see
  // whether the bridge cleaned up after a failure.
  bool pendingException = false;
  // Class lookups and new strings raise this count and deleteLocalRef lowers it; a value above
  // zero at the end means a leak.
  int liveLocalRefs = 0;
  int liveGlobalRefs = 0;
  int lookups = 0;
};
// JNI's function table holds plain function pointers, which can't carry a fixture with them, so
// the fakes find the current activity here. It is null outside a JniHostTest.
FakeActivity* g_activity = nullptr;
// Only its address matters; nothing reads its value.
char g_class;  // the one class handle

struct MethodHandle {
  std::string name;
};
// Method ids are pointers into this deque, which is never cleared, so an id stays valid as more
// are added.
std::deque<MethodHandle> g_methods;

// Fails as a real VM does, with a null result and an exception left pending. A hit hands out a
// local reference that the caller has to release.
jclass JNICALL findClass(JNIEnv*, const char* name) {
  ++g_activity->lookups;
  if (g_activity->className != name) {
    g_activity->pendingException = true;
    return nullptr;
  }
  ++g_activity->liveLocalRefs;
  return reinterpret_cast<jclass>(&g_class);
}
jboolean JNICALL exceptionCheck(JNIEnv*) { return g_activity->pendingException ? JNI_TRUE : JNI_FALSE; }
void JNICALL exceptionClear(JNIEnv*) { g_activity->pendingException = false; }
// Name and signature are looked up as one key, so a right name with a wrong signature counts as
// missing.
jmethodID JNICALL getStaticMethodID(JNIEnv*, jclass, const char* name, const char* sig) {
  if (!g_activity->methods.count(std::string(name) + sig)) {
    g_activity->pendingException = true;
    return nullptr;
  }
  g_methods.push_back({name});
  return reinterpret_cast<jmethodID>(&g_methods.back());
}
// The C++ wrapper CallStaticVoidMethod forwards to this va_list form, so it is the entry to fake.
// Arguments have to be read in the order and with the types of the Java signature: one jint for
// the banner, five strings for share. With strings "a", "b" and three empty ones, the record reads
// "share [a] [b] [] [] []".
void JNICALL callStaticVoidMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
  const std::string& name = reinterpret_cast<MethodHandle*>(id)->name;
  std::string call = name;
  if (name == "showBannerAd") call += " " + std::to_string(va_arg(args, jint));
  if (name == "share")
    for (int i = 0; i < 5; ++i) call += " [" + *reinterpret_cast<std::string*>(va_arg(args, jstring)) + "]";
  g_activity->calls.push_back(call);
}
jstring JNICALL newStringUTF(JNIEnv*, const char* text) {
  g_activity->strings.emplace_back(text);
  ++g_activity->liveLocalRefs;
  return reinterpret_cast<jstring>(&g_activity->strings.back());
}
void JNICALL deleteLocalRef(JNIEnv*, jobject) { --g_activity->liveLocalRefs; }
// Hands back the same handle, so global and local references differ only in which counter they
// change.
jobject JNICALL newGlobalRef(JNIEnv*, jobject ref) {
  ++g_activity->liveGlobalRefs;
  return ref;
}
void JNICALL deleteGlobalRef(JNIEnv*, jobject) { --g_activity->liveGlobalRefs; }
void JNICALL exceptionDescribe(JNIEnv*) {}

// Wires the fakes into the tables that JNI's C++ types call through. The tables start zeroed, so
// an entry not set below is a null pointer and calling it crashes the test. The object points into
// itself and must not be copied or moved.
struct FakeVm {
  JNINativeInterface_ functions{};
  JNIEnv_ env{};
  JNIInvokeInterface_ invoke{};
  JavaVM_ vm{};

  FakeVm() {
    functions.FindClass = findClass;
    functions.ExceptionCheck = exceptionCheck;
    functions.ExceptionClear = exceptionClear;
    functions.GetStaticMethodID = getStaticMethodID;
    functions.CallStaticVoidMethodV = callStaticVoidMethodV;
    functions.NewStringUTF = newStringUTF;
    functions.DeleteLocalRef = deleteLocalRef;
    functions.NewGlobalRef = newGlobalRef;
    functions.DeleteGlobalRef = deleteGlobalRef;
    functions.ExceptionDescribe = exceptionDescribe;
    env.functions = &functions;
    // JNI passes only the JavaVM pointer, so the enclosing FakeVm is found by stepping back from
    // its vm member by that member's offset. JNI_OK tells the caller that the thread is already
    // attached.
    invoke.GetEnv = [](JavaVM* vm, void** out, jint) -> jint {
      *out = &reinterpret_cast<FakeVm*>(reinterpret_cast<char*>(vm) - offsetof(FakeVm, vm))->env;
      return JNI_OK;
    };
    vm.functions = &invoke;
  }
};

// GoogleTest makes a new fixture for each test, so counters, methods and recorded calls start
// empty every time.
class JniHostTest : public ::testing::Test {
 protected:
  void SetUp() override { g_activity = &activity; }
  void TearDown() override { g_activity = nullptr; }
  FakeActivity activity;
  FakeVm fake;
};

}  // namespace

TEST_F(JniHostTest, CallsReachTheActivitysStaticMethods) {
  activity.methods = {"showBannerAd(I)V", "hideBannerAd()V", "showFullScreenAd()V", "exitByBackKey()V",
                      "share(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
  {
    // The inner scope destroys the bridge before the last check, which needs its global reference
    // to be gone.
    game::JniHost host(&fake.vm, nullptr);
    EXPECT_EQ(activity.liveGlobalRefs, 1);
    host.showBannerAd(1);
    host.hideBannerAd();
    host.showFullScreenAd();
    host.share(game::kGameTitle, game::kStorePageLink, "", "", "");
    ASSERT_TRUE(host.hasExitByBackKey());
    host.exitByBackKey();
    EXPECT_EQ(activity.calls, (std::vector<std::string>{"showBannerAd 1", "hideBannerAd", "showFullScreenAd",
                                                        std::string("share [Tarnwick] [") + game::kStorePageLink + "] [] [] []",
                                                        "exitByBackKey"}));
    EXPECT_EQ(activity.lookups, 1) << "the class is looked up once, when the bridge is made";
    EXPECT_EQ(activity.liveLocalRefs, 0) << "every local reference is released";
  }
  EXPECT_EQ(activity.liveGlobalRefs, 0) << "the class reference goes with the bridge";
}

// Covers two failures: a class that is found but has no methods, then a class that isn't found at
// all.
TEST_F(JniHostTest, MissingClassOrMethodDoesNothingAndLeavesNoPendingException) {
  game::JniHost host(&fake.vm, nullptr);  // the activity has no methods at all
  host.showBannerAd(1);
  host.share("a", "b", "", "", "");
  EXPECT_FALSE(host.hasExitByBackKey());
  host.exitByBackKey();
  EXPECT_TRUE(activity.calls.empty());
  // JNI forbids most calls while an exception is pending, so one left behind here would break the
  // next call into the VM.
  EXPECT_FALSE(activity.pendingException);

  game::JniHost elsewhere(&fake.vm, nullptr, "org/other/Activity");
  elsewhere.hideBannerAd();
  EXPECT_TRUE(activity.calls.empty());
  EXPECT_FALSE(activity.pendingException);
  // Covers both bridges, including any strings made for the share call that had no method to go
  // to.
  EXPECT_EQ(activity.liveLocalRefs, 0);
}

// A plain TEST leaves g_activity null, so any of the fakes that touch it would crash if reached.
TEST(JniHost, WithoutAVmEveryCallIsANoOp) {
  game::JniHost host(nullptr, nullptr);
  host.showFullScreenAd();
  EXPECT_FALSE(host.hasExitByBackKey());
}

#endif  // TARNWICK_HAVE_JNI

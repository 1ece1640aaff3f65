package org.tarnwick.game;

import java.util.ArrayList;
import java.util.List;

/** A host activity that records each call the game makes, with the thread that made it. */
public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();

    private AppActivity() {}

    private static synchronized void record(String call) {
        calls.add(call + " @" + Thread.currentThread().getName());
    }

    public static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    public static void showBannerAd(int position) { record("showBannerAd " + position); }
    public static void hideBannerAd() { record("hideBannerAd"); }
    public static void showFullScreenAd() { record("showFullScreenAd"); }
    public static void exitByBackKey() { record("exitByBackKey"); }

    public static void share(String title, String link, String t3, String t4, String t5) {
        record("share [" + title + "] [" + link + "] [" + t3 + "] [" + t4 + "] [" + t5 + "]");
    }
}

package org.tarnwick.game;

import android.app.Activity;
import android.content.Intent;
import android.graphics.Bitmap;
import android.graphics.Canvas;
import android.os.Bundle;
import android.util.Log;
import android.view.Choreographer;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.SurfaceHolder;
import android.view.SurfaceView;
import android.view.View;
import android.view.Window;
import android.view.WindowManager;
import java.io.File;
import java.io.IOException;

/**
 * The one activity: a full-screen surface, a frame loop on the display's vsync that advances
 * the game and shows its frame, touches and the back key passed on, and the host services the
 * game calls (advertising, sharing, exit) as static methods. Every call into GameLib is made on
 * the UI thread.
 */
public class AppActivity extends Activity implements SurfaceHolder.Callback, Choreographer.FrameCallback {
    private static final String TAG = "tarnwick";
    private static final long FRAME_NANOS = 1_000_000_000L / 60;
    private static final int MAX_FRAMES_PER_VSYNC = 4;  // after a stall, catch up a little, not all

    private static AppActivity current;  // the activity the static host calls act on

    private SurfaceHolder holder;
    private boolean gameRunning;
    private boolean surfaceReady;
    private boolean resumed;
    private boolean looping;
    private long lastFrameNanos;
    private long owedNanos;
    private Bitmap bitmap;
    private int[] pixels;

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        requestWindowFeature(Window.FEATURE_NO_TITLE);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN | WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        SurfaceView view = new SurfaceView(this);
        view.setSystemUiVisibility(View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                                   | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY);
        setContentView(view);
        holder = view.getHolder();
        holder.addCallback(this);
        current = this;
    }

    // --- surface and frame loop -------------------------------------------------------------

    @Override
    public void surfaceCreated(SurfaceHolder h) {}

    @Override
    public void surfaceChanged(SurfaceHolder h, int format, int width, int height) {
        if (!gameRunning) {
            gameRunning = startGame(width, height);
        } else {
            GameLib.resize(width, height);
        }
        bitmap = Bitmap.createBitmap(width, height, Bitmap.Config.ARGB_8888);
        pixels = new int[width * height];
        surfaceReady = true;
        updateLoop();
    }

    @Override
    public void surfaceDestroyed(SurfaceHolder h) {
        surfaceReady = false;
        updateLoop();
    }

    private boolean startGame(int width, int height) {
        try {
            File assets = AssetInstaller.install(this);
            File data = new File(getFilesDir(), "data");
            return GameLib.create(assets.getPath(), data.getPath(), width, height, "");
        } catch (IOException e) {
            Log.e(TAG, "cannot copy the assets: " + e);
            return false;
        }
    }

    private void updateLoop() {
        boolean shouldLoop = gameRunning && surfaceReady && resumed;
        if (shouldLoop == looping) return;
        looping = shouldLoop;
        if (looping) {
            lastFrameNanos = 0;
            Choreographer.getInstance().postFrameCallback(this);
        } else {
            Choreographer.getInstance().removeFrameCallback(this);
        }
    }

    @Override
    public void doFrame(long frameTimeNanos) {
        if (!looping) return;
        // The game runs in frames of exactly 1/60 s; a display of another rate gets as many as
        // its time is worth.
        owedNanos += lastFrameNanos == 0 ? FRAME_NANOS : frameTimeNanos - lastFrameNanos;
        lastFrameNanos = frameTimeNanos;
        int frames = (int) Math.min(owedNanos / FRAME_NANOS, MAX_FRAMES_PER_VSYNC);
        owedNanos = frames == MAX_FRAMES_PER_VSYNC ? 0 : owedNanos - frames * FRAME_NANOS;
        if (frames > 0) {
            GameLib.advance(frames);
            drawFrame();
        }
        Choreographer.getInstance().postFrameCallback(this);
    }

    // The one place a frame reaches the screen: a GPU back end replaces this call.
    private void drawFrame() {
        if (!GameLib.copyFrame(pixels)) return;
        bitmap.setPixels(pixels, 0, bitmap.getWidth(), 0, 0, bitmap.getWidth(), bitmap.getHeight());
        Canvas canvas = holder.lockCanvas();
        if (canvas == null) return;
        try {
            canvas.drawBitmap(bitmap, 0, 0, null);
        } finally {
            holder.unlockCanvasAndPost(canvas);
        }
    }

    // --- input ------------------------------------------------------------------------------

    @Override
    public boolean onTouchEvent(MotionEvent e) {
        if (!gameRunning) return false;
        switch (e.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                touch(0, e, e.getActionIndex());
                return true;
            case MotionEvent.ACTION_MOVE:
                for (int i = 0; i < e.getPointerCount(); ++i) touch(1, e, i);
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                touch(2, e, e.getActionIndex());
                return true;
            case MotionEvent.ACTION_CANCEL:
                for (int i = 0; i < e.getPointerCount(); ++i) touch(3, e, i);
                return true;
            default:
                return false;
        }
    }

    private static void touch(int phase, MotionEvent e, int index) {
        GameLib.touch(phase, e.getPointerId(index), e.getX(index), e.getY(index));
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) return true;  // the game answers on release
        return super.onKeyDown(keyCode, event);
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            if (gameRunning) GameLib.backKey();
            return true;
        }
        return super.onKeyUp(keyCode, event);
    }

    // --- lifecycle --------------------------------------------------------------------------

    @Override
    protected void onResume() {
        super.onResume();
        resumed = true;
        if (gameRunning) GameLib.resume();
        updateLoop();
    }

    @Override
    protected void onPause() {
        resumed = false;
        updateLoop();
        if (gameRunning) GameLib.pause();
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        if (gameRunning) GameLib.destroy();
        gameRunning = false;
        if (current == this) current = null;
        super.onDestroy();
    }

    // --- host services the game calls, on the UI thread, from its frame ----------------------

    public static void showBannerAd(int position) {
        Log.d(TAG, "showBannerAd " + position);
        // STUDIO: show the advertising SDK's banner here (position 1: the game's only one).
    }

    public static void hideBannerAd() {
        Log.d(TAG, "hideBannerAd");
        // STUDIO: hide the advertising SDK's banner here.
    }

    public static void showFullScreenAd() {
        Log.d(TAG, "showFullScreenAd");
        // STUDIO: show the advertising SDK's full-screen advertisement here. Return at once: the
        // game does not wait for it to close.
    }

    public static void share(String title, String link, String t3, String t4, String t5) {
        Log.d(TAG, "share " + title + " " + link);
        // STUDIO: a sharing SDK can take over here; the system share sheet is the default.
        final AppActivity activity = current;
        if (activity == null) return;
        final Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("text/plain");
        send.putExtra(Intent.EXTRA_SUBJECT, title);
        send.putExtra(Intent.EXTRA_TEXT, title + " " + link);
        activity.runOnUiThread(() -> activity.startActivity(Intent.createChooser(send, title)));
    }

    public static void exitByBackKey() {
        Log.d(TAG, "exitByBackKey");
        final AppActivity activity = current;
        if (activity != null) activity.runOnUiThread(activity::finish);
    }
}

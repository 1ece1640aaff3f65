package org.tarnwick.game;

/**
 * The game's native library as the host sees it. Every method runs on the calling thread and
 * returns when its work is done; call them one at a time (the activity's UI thread does).
 * The library calls back into the host through the static methods of {@code AppActivity}.
 */
public final class GameLib {
    static {
        System.loadLibrary("tarnwick");
    }

    private GameLib() {}

    /**
     * Starts the game on a surface of width x height pixels. assetDir holds the unpacked assets,
     * dataDir the stored progress; traceFile empty means no trace. False, with a log line, when
     * assetDir does not exist or the game already runs (destroy it first).
     */
    public static native boolean create(String assetDir, String dataDir, int width, int height, String traceFile);

    /** Runs that many frames of 1/60 s. */
    public static native void advance(int frames);

    /** phase 0 down, 1 move, 2 up, 3 cancel; x, y in pixels from the top-left corner. */
    public static native void touch(int phase, int id, float x, float y);

    public static native void backKey();

    /** The app goes to the background. */
    public static native void pause();

    /** The app is back in the foreground. */
    public static native void resume();

    public static native void resize(int width, int height);

    /**
     * Draws the current frame into pixels as non-premultiplied ARGB, row by row from the top.
     * False if the array is shorter than width x height.
     */
    public static native boolean copyFrame(int[] pixels);

    /**
     * Draws the current frame with the GPU into the framebuffer bound in the calling thread's
     * current OpenGL ES (or desktop GL) context; draws nothing without one.
     */
    public static native void renderGl();

    /** Ends the game and frees everything; create may follow. */
    public static native void destroy();
}

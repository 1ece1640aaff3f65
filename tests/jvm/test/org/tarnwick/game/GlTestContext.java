package org.tarnwick.game;

/**
 * A GLES 2.0 context made current on the calling thread with an off-screen framebuffer of its
 * own bound, as a host's GL view binds one before it asks the game to draw; and that
 * framebuffer read back. Test only: its native half is a library of the test's.
 */
final class GlTestContext {
    static {
        System.loadLibrary("tarnwick_gltest");
    }

    private GlTestContext() {}

    /** Null when the context is current on this thread, else why it could not be made. */
    static native String open(int width, int height);

    /** The bound framebuffer as straight-alpha ARGB rows from the top, as copyFrame writes them. */
    static native int[] readFrame();

    static native void close();
}

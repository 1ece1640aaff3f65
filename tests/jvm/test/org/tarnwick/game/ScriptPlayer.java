package org.tarnwick.game;

import java.util.List;
import java.util.function.Consumer;

/**
 * Plays lines of a headless script through GameLib alone, the way a device host would: each
 * touch phase is a touch in pixels from the top left followed by one frame, a wait is whole
 * frames of 1/60 s. The same script run by the headless front end sees the same frames.
 * Handles the commands a recorded script holds: wait, down, move, up, key back, screenshot.
 */
final class ScriptPlayer {
    private static final double FRAME = 1.0 / 60;
    private final int height;
    private final Consumer<String> onScreenshot;
    private int touchId = 0;

    /** height: the surface's, to turn the script's bottom-left points into pixels. */
    ScriptPlayer(int height, Consumer<String> onScreenshot) {
        this.height = height;
        this.onScreenshot = onScreenshot;
    }

    void play(List<String> lines) {
        for (String line : lines) step(line.trim());
    }

    private void step(String line) {
        if (line.isEmpty() || line.startsWith("#")) return;
        String[] w = line.split("\\s+");
        switch (w[0]) {
            case "wait": GameLib.advance((int) Math.round(Double.parseDouble(w[1]) / FRAME)); break;
            case "down": ++touchId; touchPhase(0, w); break;
            case "move": touchPhase(1, w); break;
            case "up": touchPhase(2, w); break;
            case "key": GameLib.backKey(); GameLib.advance(1); break;
            case "screenshot": onScreenshot.accept(w[1]); break;
            default: throw new IllegalArgumentException("the script player has no command: " + line);
        }
    }

    private void touchPhase(int phase, String[] w) {
        // Read as the headless front end reads them: a double, then a float.
        float x = (float) Double.parseDouble(w[1]);
        float y = (float) Double.parseDouble(w[2]);
        GameLib.touch(phase, touchId, x, (float) height - y);
        GameLib.advance(1);
    }
}

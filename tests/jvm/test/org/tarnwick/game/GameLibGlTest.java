package org.tarnwick.game;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

/**
 * GameLib.renderGl drawn into a host's GL framebuffer on Mesa's software GL: at known moments
 * (the loading screen, the main menu) the framebuffer read back matches copyFrame's software
 * frame of the same moment within the back ends' tolerance (at most 1 % of pixels more than 8
 * levels off in a channel, mean difference under one level), and copyFrame is not changed by
 * the GPU drawing beside it. Exits with 77 (skipped) when no GL context can be made.
 *
 * Arguments: ASSET_DIR WORK_DIR.
 */
public final class GameLibGlTest {
    private static final int WIDTH = 640;
    private static final int HEIGHT = 480;
    private static final int SKIPPED = 77;

    private final List<String> failures = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        Path assets = Paths.get(args[0]), work = Paths.get(args[1]);
        Files.createDirectories(work);
        String why = GlTestContext.open(WIDTH, HEIGHT);
        if (why != null) {
            System.out.println("GameLibGlTest: skipped, no GL context: " + why);
            System.exit(SKIPPED);
        }
        GameLibGlTest test = new GameLibGlTest();
        try {
            test.run(assets, work);
        } finally {
            GlTestContext.close();
        }
        if (!test.failures.isEmpty()) {
            System.err.println("FAILED:\n  " + String.join("\n  ", test.failures));
            System.exit(1);
        }
        System.out.println("GameLibGlTest: all checks passed");
    }

    private void run(Path assets, Path work) throws Exception {
        Path data = work.resolve("data"), trace = work.resolve("gl.trace");
        if (!GameLib.create(assets.toString(), data.toString(), WIDTH, HEIGHT, trace.toString())) {
            failures.add("create starts the game");
            return;
        }
        GameLib.advance(120);  // 2 s: the loading screen
        compareAtThisMoment("the loading screen");
        GameLib.advance(600);  // 12 s: the main menu
        compareAtThisMoment("the main menu");
        GameLib.destroy();  // while the context is current: the back end's textures go with it
        for (String line : Files.readAllLines(trace)) {
            if (line.contains(" log: GL: ")) failures.add("the GPU back end did not start: " + line);
        }
    }

    private void compareAtThisMoment(String moment) {
        int[] soft = new int[WIDTH * HEIGHT];
        if (!GameLib.copyFrame(soft)) {
            failures.add("copyFrame failed at " + moment);
            return;
        }
        GameLib.renderGl();
        int[] gpu = GlTestContext.readFrame();
        int[] again = new int[WIDTH * HEIGHT];
        GameLib.copyFrame(again);
        if (!java.util.Arrays.equals(soft, again)) failures.add("copyFrame changed after renderGl at " + moment);
        if (gpu == null || gpu.length != soft.length) {
            failures.add("no framebuffer read back at " + moment);
            return;
        }
        long beyond = 0, sum = 0;
        int worst = 0;
        for (int i = 0; i < soft.length; ++i) {
            int pixelWorst = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                int d = Math.abs(((soft[i] >>> shift) & 0xff) - ((gpu[i] >>> shift) & 0xff));
                pixelWorst = Math.max(pixelWorst, d);
                sum += d;
            }
            worst = Math.max(worst, pixelWorst);
            if (pixelWorst > 8) ++beyond;
        }
        double fraction = (double) beyond / soft.length, mean = (double) sum / (4.0 * soft.length);
        String figures = String.format("max %d, mean %.3f, %.2f %% of %d pixels beyond 8", worst, mean, 100 * fraction,
                                       soft.length);
        System.out.println("renderGl vs copyFrame, " + moment + ": " + figures);
        if (fraction > 0.01 || mean >= 1.0) failures.add("renderGl differs from copyFrame at " + moment + ": " + figures);
        if (java.util.Arrays.stream(soft).distinct().count() < 2) failures.add("the frame is one colour at " + moment);
    }
}

package org.tarnwick.game;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Collectors;
import javax.imageio.ImageIO;

/**
 * The game's native library driven by a real VM, as a device host drives it: from a fresh data
 * directory through the main menu into level 1 and through it by touch and advance alone, then
 * on a second Java thread started later into level 2 and back out to the menu's back key.
 * Checks the host calls, the frames against the headless front end's screenshots of the same
 * script, the stored progress, and a second create on the same data.
 *
 * Arguments: ASSET_DIR PLAY_THROUGH_SCRIPT HEADLESS_BINARY WORK_DIR.
 */
public final class GameLibTest {
    private static final int WIDTH = 1024;
    private static final int HEIGHT = 768;
    // Level 1's Next button in the play-through script: where level 1 ends.
    private static final String NEXT_OF_LEVEL_ONE = "down 981 537";

    private final List<String> failures = new ArrayList<>();
    private final Path assets;
    private final Path work;

    private GameLibTest(Path assets, Path work) {
        this.assets = assets;
        this.work = work;
    }

    public static void main(String[] args) throws Exception {
        GameLibTest test = new GameLibTest(Paths.get(args[0]), Paths.get(args[3]));
        test.run(Files.readAllLines(Paths.get(args[1])), args[2]);
        if (!test.failures.isEmpty()) {
            System.err.println("FAILED:\n  " + String.join("\n  ", test.failures));
            System.exit(1);
        }
        System.out.println("GameLibTest: all checks passed");
    }

    private void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private void checkEqual(Object expected, Object actual, String what) {
        if (!expected.equals(actual)) failures.add(what + "\n    expected: " + expected + "\n    actual:   " + actual);
    }

    private void run(List<String> playThrough, String headlessBinary) throws Exception {
        deleteTree(work);
        Files.createDirectories(work);
        Scenario scenario = Scenario.cut(playThrough, work);
        Path headlessTrace = work.resolve("headless.trace");
        runHeadless(headlessBinary, scenario.all(), headlessTrace);

        Path data = work.resolve("data");
        check(!GameLib.create(work.resolve("no-such-assets").toString(), data.toString(), WIDTH, HEIGHT, ""),
              "create refuses an asset directory that does not exist");
        Path trace = work.resolve("device.trace");
        check(GameLib.create(assets.toString(), data.toString(), WIDTH, HEIGHT, trace.toString()), "create starts the game");
        check(!GameLib.create(assets.toString(), data.toString(), WIDTH, HEIGHT, ""),
              "a second create without destroy is refused");

        ScriptPlayer player = new ScriptPlayer(HEIGHT, this::compareWithHeadless);
        player.play(scenario.levelOne);
        List<String> mainCalls = AppActivity.takeCalls();
        check(!GameLib.copyFrame(new int[WIDTH * HEIGHT - 1]),
              "copyFrame refuses an array shorter than the frame");

        Thread second = new Thread(() -> player.play(scenario.rest), "second");
        second.start();
        second.join();
        List<String> secondCalls = AppActivity.takeCalls();
        GameLib.destroy();

        String me = Thread.currentThread().getName();
        checkEqual(Arrays.asList("showBannerAd 1 @" + me, "showFullScreenAd @" + me, "showBannerAd 1 @" + me),
                   mainCalls, "host calls up to level 1's end: the launch's loading screen, Play, the next loading screen");
        checkEqual(Arrays.asList("showFullScreenAd @second", "showBannerAd 1 @second", "exitByBackKey @second"),
                   secondCalls, "host calls from the second thread: Next, its loading screen, the menu's back key");
        List<String> hostLines = traceLines(headlessTrace, "host");
        List<String> received = new ArrayList<>(mainCalls);
        received.addAll(secondCalls);
        checkEqual(hostLines, received.stream().map(c -> c.substring(0, c.indexOf(" @"))).collect(Collectors.toList()),
                   "the activity received what the headless run's host traced");
        checkEqual(withoutChannel(Files.readAllLines(headlessTrace), "host"),
                   withoutChannel(Files.readAllLines(trace), "host"),
                   "the device trace equals the headless trace but for the host's own lines");

        checkStoredProgress(data);
        checkSecondLaunch(data);
    }

    private void checkStoredProgress(Path data) throws IOException {
        String settings = new String(Files.readAllBytes(data.resolve("settings.txt")), StandardCharsets.UTF_8);
        for (String expected : new String[] {"Get_Level", "1", "Get_Current_Level", "2", "isRunMoreThanOnce"}) {
            check(settings.contains(expected), "the stored progress holds " + expected + ":\n" + settings);
        }
    }

    // A new game on the same data in the same process: the progress is read back, not written anew.
    private void checkSecondLaunch(Path data) throws IOException {
        Path trace = work.resolve("second-launch.trace");
        check(GameLib.create(assets.toString(), data.toString(), WIDTH, HEIGHT, trace.toString()),
              "create after destroy starts the game again");
        GameLib.advance(60);
        GameLib.destroy();
        List<String> log = traceLines(trace, "log");
        check(log.contains("Get_Level============================================1"), "the second launch reads Level 1: " + log);
        check(log.contains("Current_Level_Int========================================2"),
              "the second launch reads Current_Level_Int 2: " + log);
        check(traceLines(trace, "store").isEmpty(), "the second launch writes no first-launch keys");
    }

    private void compareWithHeadless(String file) {
        int[] frame = new int[WIDTH * HEIGHT];
        if (!GameLib.copyFrame(frame)) {
            failures.add("copyFrame failed at " + file);
            return;
        }
        try {
            BufferedImage expected = ImageIO.read(new File(file));
            check(expected.getWidth() == WIDTH && expected.getHeight() == HEIGHT, file + " has the surface's size");
            int differ = 0;
            String first = null;
            for (int y = 0; y < HEIGHT; ++y) {
                for (int x = 0; x < WIDTH; ++x) {
                    int want = expected.getRGB(x, y), got = frame[y * WIDTH + x];
                    if (want == got) continue;
                    if (differ++ == 0) first = String.format("(%d, %d): %08x, headless %08x", x, y, got, want);
                }
            }
            check(differ == 0, "copyFrame equals the headless screenshot " + file + ": " + differ + " pixels differ, first " + first);
        } catch (IOException e) {
            failures.add("cannot read the headless screenshot " + file + ": " + e);
        }
    }

    private void runHeadless(String binary, List<String> script, Path trace) throws Exception {
        Path scriptFile = work.resolve("scenario.script");
        Files.write(scriptFile, script);
        ProcessBuilder pb = new ProcessBuilder(binary, "--headless", "--script", scriptFile.toString(), "--assets",
                                               assets.toString(), "--data", work.resolve("headless-data").toString(),
                                               "--trace", trace.toString());
        // The VM's sanitizer settings are not the front end's.
        for (String name : new String[] {"LD_PRELOAD", "ASAN_OPTIONS", "LSAN_OPTIONS"}) pb.environment().remove(name);
        pb.inheritIO();
        int status = pb.start().waitFor();
        if (status != 0) throw new IllegalStateException("the headless front end failed with status " + status);
    }

    private static List<String> traceLines(Path trace, String channel) throws IOException {
        String marker = " " + channel + ": ";
        List<String> out = new ArrayList<>();
        for (String line : Files.readAllLines(trace)) {
            int at = line.indexOf(marker);
            if (at >= 0 && line.indexOf(' ') == at) out.add(line.substring(at + marker.length()));
        }
        return out;
    }

    private static List<String> withoutChannel(List<String> lines, String channel) {
        String marker = " " + channel + ": ";
        return lines.stream().filter(l -> l.indexOf(marker) != l.indexOf(' ') || l.indexOf(marker) < 0).collect(Collectors.toList());
    }

    private static void deleteTree(Path root) throws IOException {
        if (!Files.exists(root)) return;
        try (var paths = Files.walk(root)) {
            for (Path p : paths.sorted((a, b) -> b.compareTo(a)).collect(Collectors.toList())) Files.delete(p);
        }
    }

    /** The play-through script cut at level 1's end, with screenshots and the way out to the menu. */
    private static final class Scenario {
        final List<String> levelOne = new ArrayList<>();
        final List<String> rest = new ArrayList<>();

        static Scenario cut(List<String> playThrough, Path work) {
            int next = playThrough.indexOf(NEXT_OF_LEVEL_ONE);
            if (next < 0 || next + 2 >= playThrough.size())
                throw new IllegalStateException("the play-through script has no '" + NEXT_OF_LEVEL_ONE + "' followed by a wait");
            Scenario s = new Scenario();
            s.levelOne.addAll(playThrough.subList(0, next));
            s.levelOne.add("screenshot " + work.resolve("level-one-done.png"));
            s.rest.addAll(playThrough.subList(next, next + 3));  // Next: down, up, the wait for level 2
            s.rest.add("screenshot " + work.resolve("level-two.png"));
            s.rest.addAll(Arrays.asList("key back", "wait 1", "key back", "wait 1"));  // level selection, menu
            s.rest.add("screenshot " + work.resolve("menu.png"));
            s.rest.add("key back");
            return s;
        }

        List<String> all() {
            List<String> out = new ArrayList<>(levelOne);
            out.addAll(rest);
            return out;
        }
    }
}

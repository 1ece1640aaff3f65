package org.tarnwick.game;

import android.content.Context;
import android.content.res.AssetManager;
import android.util.Log;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * Copies the APK's assets into the files directory on the first launch of each app version:
 * the game reads its pictures, sounds and fonts from plain files.
 */
final class AssetInstaller {
    private static final String TAG = "tarnwick";

    private AssetInstaller() {}

    /** The directory that holds the copied assets (made now if this version has not yet). */
    static File install(Context context) throws IOException {
        File target = new File(context.getFilesDir(), "assets");
        File marker = new File(target, ".installed-" + versionCode(context));
        if (marker.exists()) return target;
        deleteTree(target);
        copyTree(context.getAssets(), "", target);
        if (!marker.createNewFile()) throw new IOException("cannot write " + marker);
        Log.i(TAG, "assets copied to " + target);
        return target;
    }

    private static void copyTree(AssetManager assets, String path, File target) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {  // a file
            copyFile(assets, path, target);
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) throw new IOException("cannot make " + target);
        for (String child : children) {
            copyTree(assets, path.isEmpty() ? child : path + "/" + child, new File(target, child));
        }
    }

    private static void copyFile(AssetManager assets, String path, File target) throws IOException {
        byte[] buffer = new byte[64 * 1024];
        try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
            for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
        }
    }

    private static void deleteTree(File f) {
        File[] children = f.listFiles();
        if (children != null) for (File c : children) deleteTree(c);
        f.delete();
    }

    @SuppressWarnings("deprecation")
    private static long versionCode(Context context) {
        try {
            return context.getPackageManager().getPackageInfo(context.getPackageName(), 0).versionCode;
        } catch (Exception e) {
            return 0;
        }
    }
}

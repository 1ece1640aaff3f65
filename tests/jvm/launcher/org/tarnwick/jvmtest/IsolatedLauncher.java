package org.tarnwick.jvmtest;

import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.util.Arrays;

/**
 * Runs a main class from class directories that only a class loader of its own sees, as an
 * app's classes are on a device: the system class loader does not know them.
 * Arguments: CLASS_DIRS (path-separated) MAIN_CLASS [ARGS...].
 */
public final class IsolatedLauncher {
    public static void main(String[] args) throws Exception {
        String[] dirs = args[0].split(File.pathSeparator);
        URL[] urls = new URL[dirs.length];
        for (int i = 0; i < dirs.length; ++i) urls[i] = new File(dirs[i]).toURI().toURL();
        ClassLoader loader = new java.net.URLClassLoader(urls, ClassLoader.getPlatformClassLoader());
        Thread.currentThread().setContextClassLoader(loader);
        Method main = loader.loadClass(args[1]).getMethod("main", String[].class);
        main.invoke(null, (Object) Arrays.copyOfRange(args, 2, args.length));
    }
}

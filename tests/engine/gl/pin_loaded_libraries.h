#pragma once

namespace gl_test {

// Keeps every shared library loaded now in memory until the process ends. The OpenGL driver is loaded
// and unloaded by SDL; left loaded, the leak checker can name it in its reports, so that
// driver_leaks.supp can pass over the driver's own leaks and nothing else.
void PinLoadedLibraries();

}  // namespace gl_test

// Only in the sanitizer build of the PC program (AFTERGLOW_SANITIZE): the leak checker reads the
// suppression file of the libraries' own leaks, and the libraries that SDL and the GL driver load
// stay loaded to the end, so that a leak report can name the library a leak comes from (a
// library unloaded before the check shows as "<unknown module>", which no suppression matches).
extern "C" const char* __lsan_default_options() { return "suppressions=" AFTERGLOW_LSAN_SUPPRESSIONS; }

extern "C" int dlclose(void*) { return 0; }

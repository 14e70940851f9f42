// Linked into the test programs of a sanitizer build only. The leak checker
// runs at exit, and a library unloaded before then (the GL driver, which
// Mesa unloads with the last context) has no name left in its report, so
// the suppression file, which names third-party libraries, cannot match a
// leak inside it and the test fails. Defined in the program, this dlclose
// comes before the C library's: every library stays loaded until exit.
extern "C" int dlclose(void*)
{
  return 0;
}

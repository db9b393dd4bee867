// A library for the tests to load and unload at run time.

extern "C" [[gnu::visibility("default")]] int loadableLibraryAnswer()
{
    return 42;
}

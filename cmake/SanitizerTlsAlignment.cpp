// Linked into every module that AddressSanitizer builds (plug-ins, test libraries loaded by path). The leak
// checker of the toolchain's runtime guesses the size of a loaded module's thread-local block from the 16 bytes
// before it when the block starts 16 bytes past a page boundary, reads a size that is no size, and its scan at exit
// then dies. A block aligned to 64 bytes never starts there: this one variable gives the module's block that
// alignment.
namespace {

[[gnu::used]] alignas(64) thread_local char tModuleBlockAlignment = 0;

}  // namespace

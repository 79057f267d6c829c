// A tiny shared object loaded by the module and bundle tests.
extern "C" __attribute__((visibility("default"))) int OrvelTestModuleAnswer() {
  return 42;
}

// Built only to give the test programs a precompiled header made with their own options.
int main() {
  return 0;
}

// Placeholder entry until the boards land.
int main() { return 0; }

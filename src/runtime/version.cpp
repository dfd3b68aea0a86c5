// Version string of the program.
extern const char* const afterglowVersion = "1.0.0";

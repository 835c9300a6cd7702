/* Declarations of Emscripten, enough for a syntax check: a script function
   becomes a plain declaration. */
#define EM_JS(ret, name, params, ...) ret name params;
void emscripten_sleep(unsigned int ms);

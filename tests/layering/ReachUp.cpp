// A probe built inside one folder's include root: it includes BOTYARD_PROBE_HEADER, a header of a folder
// that the probe's folder may or may not use. The layering tests build it and read the compiler's answer.
#include BOTYARD_PROBE_HEADER

// The logging library: one line per `WriteLogD`, appended with a time stamp and the thread id
// to Log/<channel>.log under the current directory. At most one log file is open; it follows
// the current directory (at once when the program's chdir reaches this library, else within a
// second). Lines reach the file at once (it is mapped into memory), so `FlushLog`
// has nothing left to do. When another process cuts the file, the lines go on after what is left
// of it: for that the library sets a SIGBUS handler in front of the program's, which passes on
// every SIGBUS not raised by the log's own pages. Neither call throws.
#ifndef MCD_LOGGING_TOLVAR_H
#define MCD_LOGGING_TOLVAR_H

#define TOLVAR_API __attribute__((visibility("default")))

extern "C" {
// Writes one line to the channel "DefaultLog"; the level is recorded as given.
TOLVAR_API int WriteLogD(const char* text, int level);
TOLVAR_API int FlushLog(const char* channel);
}

#endif

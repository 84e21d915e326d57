// dialogs.h -- the filter list of the file dialogs, built from what a host
// passes; shared by GetOpenFile and GetSaveFile and read by the tests.
#ifndef QUENDLE_SYSTEM_DIALOGS_H
#define QUENDLE_SYSTEM_DIALOGS_H

#include <string>

namespace system_services {

// The platform's list of description and pattern pairs, each ended by a zero
// byte, the list ended by one more (the string's own terminator is that
// last one). A filter with "|" is taken as pairs already ("Text|*.txt");
// one without is a list of patterns cut at "," that each serve as their own
// description. "All Files (*.*)" is added while there is room for it.
std::string DialogFilterList(const char *filter);

}  // namespace system_services

#endif

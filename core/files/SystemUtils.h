#pragma once
// System folders and the document opener. Folder texts are new[] copies freed by the caller.

namespace Orvel::System::SystemUtils {

// "/opt", where add-on applications live; the skins' program-files variables use it.
char* GetApplicationsFolder();
char* GetApplicationsFolderX86();
char* GetApplicationsFolderX64();
// $HOME when absolute, else the user's entry in the password database. Null when no home is known.
char* GetHomeFolder();
// $XDG_DOCUMENTS_DIR, else <home>/Documents. Null when no home is known.
char* GetDocumentsFolder();
// $XDG_CONFIG_HOME, else <home>/.config. Null when no home is known.
char* GetPreferencesFolder();

// The plug-in's data folder: the only folder whose files OpenDocument hands to the opener.
// Null forgets it (no file may then be opened).
void SetDataFolder(const char* folder);
// The data folder as set (new[] text), or null when none is.
char* GetDataFolder();

// Hands text, as one argument and without a shell, to "xdg-open". Accepted: http://, https://
// and mailto: addresses, and regular files inside the data folder (a path or a file:// URL).
// A text that starts with a double quote loses its enclosing pair of quotes first. True when
// the opener exits with status 0 (or is still running after a few seconds).
bool OpenDocument(const char* text);
// Collects the openers that have exited (or that the host reaped itself); answers how many still run. Openers
// someone watches are left to PollDocumentOpener.
int ReapDocumentOpeners();

// The same hand-over for a caller that watches the opener: started (pid set), refused (the text is no address or
// file that may be opened) or no opener (none installed, or it could not be started).
enum class EOpenerStart { kStarted, kRefused, kNoOpener };
EOpenerStart StartDocumentOpener(const char* text, int& pid);
// A watched opener: still running, exited with status 0 (or reaped by the host, which keeps the status), or failed.
// Reaps it once it has ended; never waits.
enum class EOpenerState { kRunning, kSucceeded, kFailed };
EOpenerState PollDocumentOpener(int pid);
// Stops watching an opener that still runs; later reaps collect it.
void ForgetDocumentOpener(int pid);

}  // namespace Orvel::System::SystemUtils

#pragma once
// Writing a finished file to disk so that a failure never costs the user a
// good file: the new content goes to a temporary file beside the target and
// replaces it only once it is complete.

#include <functional>
#include <string>
#include <string_view>

namespace grifograf {

// Writes `bytes` as the whole content of the file `fileName` (UTF-8), creating
// it or replacing an existing one.
//
// Raises EFCreateError(fileName) when the file cannot be created: a missing or
// unwritable folder, a directory or block device of that name, or an existing
// file that is not writable. A file with no write permission for anyone counts
// as not writable even for root, who could otherwise write anything: that is
// the read-only mark a user gives a file to keep it.
//
// Raises EWriteError when the content cannot be written in full (a full disk)
// or cannot be put in place; any old file is then left exactly as it was, and
// no temporary file stays behind.
//
// A character device or a pipe of that name (/dev/null, /dev/stdout, a FIFO)
// has no content to keep and must not be replaced by a file: it is written
// directly. A FIFO that nobody reads is refused with EFCreateError rather
// than waited for.
void saveFileReplacing(const std::string& fileName, std::string_view bytes);

// Hands each piece of a file's content on, in order.
using ContentSink = std::function<void(std::string_view piece)>;

// The same, for content made piece by piece while it is written, so that a
// large file never has to be held whole in memory. `writeContent` calls the
// sink with each piece; its failures end the save like a failed write, with
// any old file left as it was.
void saveFileReplacing(const std::string& fileName,
                       const std::function<void(const ContentSink&)>& writeContent);

}  // namespace grifograf

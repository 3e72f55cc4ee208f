// The one writer of the settings and the exports, the file descriptor holder and the opening of
// regular files, on real files in a temporary folder.

#include "ctempdir.h"
#include "currentumask.h"
#include "textfiles.h"
#include "util/catomicfile.h"
#include "util/cunixfd.h"
#include "util/filenamelength.h"
#include "util/regularfile.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void WriteAtomically(const wxString& path, const char* text, mode_t newMode = 0666)
{
    cAtomicFile file(path, newMode);
    std::fputs(text, file.GetStream());
    file.Commit();
}

mode_t ModeOf(const wxString& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(::stat(path.fn_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

bool IsLink(const wxString& path)
{
    struct stat info
    {
    };
    return ::lstat(path.fn_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

wxString LinkText(const wxString& path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(path.fn_str(), buffer, sizeof buffer);
    return n < 0 ? wxString() : wxString(buffer, *wxConvFileName, static_cast<std::size_t>(n));
}

// A name of the given length in UTF-8 bytes that ends in the character given (one to four bytes),
// so that a cut a few bytes before the end falls inside a character.
wxString NameOfBytes(std::size_t bytes, const char* lastUtf8)
{
    const std::string last(lastUtf8);
    return wxString::FromUTF8(std::string(bytes - last.size(), 'n') + last);
}

bool IsValidUtf8(const std::string& bytes)
{
    return !wxString::FromUTF8(bytes.data(), bytes.size()).empty() || bytes.empty();
}
} // namespace

// A file whose name is as long as the file system allows is written as any other: its hidden
// temporary name is cut to the limit, on a character boundary, and gone once the file is there.
TEST(AtomicFile, ANameUpToTheLimitIsWrittenWithATemporaryNameWithinIt)
{
    const cTempDir dir;
    for (const char* last : {"x", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8f\x81"})
        for (std::size_t bytes = 240; bytes <= kMaxFileNameBytes; ++bytes)
        {
            const wxString name = NameOfBytes(bytes, last);
            SCOPED_TRACE(testing::Message() << bytes << " bytes ending in " << last);
            ASSERT_EQ(Utf8Length(name), bytes);
            const wxString path = dir.Path() + "/" + name;
            {
                cAtomicFile file(path);
                const wxString tempName = wxFileName(file.GetTempPath()).GetFullName();
                const wxScopedCharBuffer temp = tempName.utf8_str();
                EXPECT_LE(temp.length(), kMaxFileNameBytes);
                EXPECT_TRUE(IsValidUtf8(std::string(temp.data(), temp.length())));
                EXPECT_TRUE(tempName.StartsWith("." + name.Left(200))) << tempName;
                std::fputs("long", file.GetStream());
                file.Commit();
            }
            EXPECT_EQ(ReadAll(path), "long");
            EXPECT_EQ(Listing(dir.Path()), wxArrayString(1, &path));
            ASSERT_TRUE(wxRemoveFile(path));
        }
}

// A cut never splits a character and never takes more than the bytes allowed.
TEST(FileNameLength, ACutEndsOnACharacterBoundary)
{
    const struct
    {
        const char* text;
        std::size_t maxBytes;
        std::size_t expected;
    } cases[] = {
        {"abc", 5, 3},
        {"abc", 3, 3},
        {"abc", 2, 2},
        {"ab\xc3\xa9", 3, 2},                       // inside a two-byte character
        {"ab\xe2\x82\xac", 4, 2},                   // inside a three-byte character
        {"\xf0\x9f\x8f\x81\xf0\x9f\x8f\x81", 7, 4}, // inside a four-byte one
        {"\xc3\xa9", 1, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8CutLength(c.text, c.maxBytes), c.expected);
        EXPECT_EQ(CutToUtf8Length(wxString::FromUTF8(c.text), c.maxBytes),
                  wxString::FromUTF8(c.text, c.expected));
    }
}

// Settings linked into place from elsewhere stay linked; an export over a link lands where the
// link leads. The temporary file lies beside the file replaced, so that the rename is one step on
// one file system.
TEST(AtomicFile, ALinkLeadsToTheFileThatIsReplacedAndStaysALink)
{
    const cTempDir dir;
    const wxString target = dir.File("elsewhere/settings");
    const wxString dangling = dir.File("elsewhere/not-yet");
    const struct
    {
        const char* name;
        wxString linkText;
        wxString replaced;
    } cases[] = {
        {"absolute", target, target},
        {"relative", "elsewhere/settings", target},
        {"to a link", "absolute", target},
        // Written through a link to nothing, the file appears where the link points.
        {"dangling", "elsewhere/not-yet", dangling},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteText(target, "old");
        const wxString link = dir.Path() + "/" + c.name;
        if (!IsLink(link))
        {
            ASSERT_EQ(::symlink(c.linkText.fn_str(), link.fn_str()), 0);
        }
        {
            cAtomicFile file(link);
            EXPECT_EQ(wxFileName(file.GetTempPath()).GetPath(), wxFileName(c.replaced).GetPath());
            std::fputs(c.name, file.GetStream());
            file.Commit();
        }
        EXPECT_TRUE(IsLink(link));
        EXPECT_EQ(LinkText(link), c.linkText);
        EXPECT_EQ(ReadAll(c.replaced), c.name);
    }
    wxArrayString all;
    for (const char* name : {"absolute", "dangling", "relative", "to a link", "elsewhere/not-yet",
                             "elsewhere/settings"})
        all.Add(dir.Path() + "/" + name);
    all.Sort();
    EXPECT_EQ(Listing(dir.Path()), all);
}

// The kernel gives a new file its mode from the writer's request and the umask; a replaced file
// keeps its own, even bits the umask would refuse a new one.
TEST(AtomicFile, AReplacedFileKeepsItsModeAndANewOneGetsTheAskedModeLessTheUmask)
{
    const cTempDir dir;
    const mode_t mask = CurrentUmask();
    ASSERT_NE(mask, static_cast<mode_t>(-1));
    const struct
    {
        const char* name;
        int oldMode; // -1: no file before
        mode_t newMode;
        mode_t expected;
    } cases[] = {
        {"export", -1, 0666, 0666 & ~mask},   {"settings", -1, 0600, 0600 & ~mask},
        {"group readable", 0640, 0600, 0640}, {"shared", 0666, 0600, 0666},
        {"executable", 0775, 0666, 0775},     {"read only", 0400, 0666, 0400},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = dir.Path() + "/" + c.name;
        if (c.oldMode >= 0)
        {
            WriteText(path, "old");
            ASSERT_EQ(::chmod(path.fn_str(), static_cast<mode_t>(c.oldMode)), 0);
        }
        WriteAtomically(path, "new", c.newMode);
        EXPECT_EQ(ReadAll(path), "new");
        EXPECT_EQ(ModeOf(path), c.expected);
    }
    // Through a link: the mode of the file it leads to.
    const wxString link = dir.Path() + "/link";
    ASSERT_EQ(::symlink("group readable", link.fn_str()), 0);
    WriteAtomically(link, "linked", 0600);
    EXPECT_EQ(ModeOf(dir.Path() + "/group readable"), 0640u);
}

// Whatever fails, and wherever, the old file stays as it was and no temporary file is left; the
// reason is the system's, alone for the settings and naming the file for the exports.
TEST(AtomicFile, AFailureLeavesTheOldFileAndNoTemporaryFile)
{
    const cTempDir dir;
    const wxString folder = dir.Path() + "/folder";
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    WriteText(folder + "/inside", "kept");
    const wxString old = dir.Path() + "/old";
    WriteText(old, "the old contents");
    const wxString loop = dir.Path() + "/loop";
    ASSERT_EQ(::symlink("loop", loop.fn_str()), 0);
    const wxString toFolder = dir.Path() + "/to-folder";
    ASSERT_EQ(::symlink("folder", toFolder.fn_str()), 0);
    const wxString toOld = dir.Path() + "/to-old";
    ASSERT_EQ(::symlink("old", toOld.fn_str()), 0);
    const wxArrayString before = Listing(dir.Path());

    // The file size limit fails a write as a full disk does, past the first few bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit unlimited = limit;
    limit.rlim_cur = 4096;
    const struct
    {
        wxString path;
        wxString reason;
        bool fullDisk;
    } cases[] = {
        {folder, "Is a directory", false},
        {toFolder, "Is a directory", false},
        {loop, "Too many levels of symbolic links", false},
        {dir.Path() + "/missing/file", "No such file or directory", false},
        {old + "/file", "Not a directory", false},
        {old, "File too large", true},
        {toOld, "File too large", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        wxString reason;
        wxString message;
        try
        {
            cAtomicFile file(c.path);
            if (c.fullDisk)
            {
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
            }
            for (int i = 0; i < (c.fullDisk ? 10000 : 1); ++i)
                std::fputs("0123456789", file.GetStream());
            file.Commit();
        }
        catch (const cAtomicFile::cError& e)
        {
            reason = e.GetReason();
            message = e.GetMessage();
        }
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(message, "Could not write \"" + c.path + "\": " + c.reason);
        EXPECT_EQ(Listing(dir.Path()), before);
    }
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(ReadAll(old), "the old contents");
    EXPECT_EQ(ReadAll(folder + "/inside"), "kept");
}

// Reading the umask by setting it and setting it back leaves a moment in which a file made by
// any other thread gets every permission the umask should have taken away. Another thread makes
// files all through many writes of new files; not one may have a bit the umask forbids.
TEST(AtomicFile, AnotherThreadsFilesNeverGetBitsTheUmaskForbids)
{
    // The moment is short: the more writes, the likelier it is met. In memory, where a sync costs
    // nothing, many fit in little time.
    const cTempDir dir(wxDirExists("/dev/shm") ? wxString("/dev/shm") : wxFileName::GetTempDir());
    ASSERT_FALSE(dir.Path().empty());
    // Set while this is the only thread the test runs; the writer below never sets it.
    const mode_t saved = ::umask(077);
    std::atomic<bool> done{false};
    std::atomic<int> made{0};
    std::atomic<int> wrong{0};
    std::thread maker(
        [&]
        {
            const std::string path(wxString(dir.Path() + "/other").fn_str());
            while (!done)
            {
                const cUnixFd fd(::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666));
                struct stat info
                {
                };
                if (fd.IsOpen() && ::fstat(fd.Get(), &info) == 0 && (info.st_mode & 077) != 0)
                    ++wrong;
                ::unlink(path.c_str());
                ++made;
            }
        });
    for (int n = 0; n < 3000; ++n)
    {
        const wxString path = wxString::Format("%s/new%d", dir.Path(), n);
        WriteAtomically(path, "new");
        EXPECT_EQ(ModeOf(path), 0600u) << path;
        ::unlink(path.fn_str());
    }
    done = true;
    maker.join();
    EXPECT_GT(made.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(CurrentUmask(), 077u);
    ::umask(saved);
}

TEST(UnixFd, ClosesOnceAndHandsTheDescriptorOnWhenMovedOrReleased)
{
    const auto isOpen = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };
    int number = -1;
    {
        cUnixFd first(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        number = first.Get();
        ASSERT_TRUE(first.IsOpen());
        cUnixFd second(std::move(first));
        EXPECT_FALSE(first.IsOpen());
        EXPECT_EQ(second.Get(), number);
        cUnixFd third;
        third = std::move(second);
        EXPECT_EQ(third.Get(), number);
        EXPECT_TRUE(isOpen(number));
    }
    EXPECT_FALSE(isOpen(number));

    cUnixFd released(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    number = released.Release();
    EXPECT_FALSE(released.IsOpen());
    released.Reset();
    EXPECT_TRUE(isOpen(number));

    cUnixFd closed(number);
    EXPECT_EQ(closed.Close(), 0);
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_FALSE(isOpen(number));
    EXPECT_EQ(closed.Close(), 0);
    // A number that names no open file: the close fails, and says why.
    EXPECT_EQ(cUnixFd(number).Close(), EBADF);
}

// Only a regular file is opened; anything else is refused at once, a FIFO without a writer too,
// with the reason its caller puts in its own words.
TEST(RegularFile, OpensOnlyARegularFileAndRefusesTheRestWithoutBlocking)
{
    const cTempDir dir;
    WriteText(dir.Path() + "/file", "12345");
    ASSERT_EQ(::mkfifo((dir.Path() + "/fifo").fn_str(), 0600), 0);
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path() + "/folder"));
    ASSERT_EQ(::symlink("file", (dir.Path() + "/link").fn_str()), 0);
    ASSERT_EQ(::symlink("loop", (dir.Path() + "/loop").fn_str()), 0);
    const cUnixFd folder(::open(dir.Path().fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.IsOpen());
    const struct
    {
        const char* name;
        int error;
    } cases[] = {
        {"file", 0},
        {"link", 0},
        {"fifo", sRegularFile::kNotRegular},
        {"folder", sRegularFile::kNotRegular},
        {"loop", ELOOP},
        {"missing", ENOENT},
        {"file/below", ENOTDIR},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const sRegularFile byPath = OpenRegularFile(dir.Path() + "/" + c.name);
        const sRegularFile inFolder = OpenRegularFileAt(folder.Get(), c.name);
        for (const sRegularFile* file : {&byPath, &inFolder})
        {
            EXPECT_EQ(file->m_Error, c.error);
            EXPECT_EQ(file->m_Fd.IsOpen(), c.error == 0);
            if (c.error == 0)
            {
                EXPECT_EQ(file->m_Info.st_size, 5);
                char buffer[8] = {};
                EXPECT_EQ(::read(file->m_Fd.Get(), buffer, sizeof buffer), 5);
                EXPECT_STREQ(buffer, "12345");
            }
        }
    }
    EXPECT_EQ(OpenRegularFile("/dev/null").m_Error, sRegularFile::kNotRegular);
}

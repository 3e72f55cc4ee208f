/*
 * Checks the CSV export of laps and the file class that replaces a file only on commit, by writing
 * real files to a temporary folder and reading them back. The fixture writes a made-up lap file,
 * loads it and keeps the lap, so the exporter can work with plain pointers. Export tests build a
 * cCsvExport from laps and an output folder, call Write with a distance range, then compare row
 * counts, names, contents or failure messages. The last three tests drive cAtomicFile directly.
 * The speed unit is a static flag shared by the whole process, so the fixture resets it after each
 * test.
 */
#include "ctempdir.h"
#include "currentumask.h"
#include "lapfixture.h"
#include "textfiles.h"
#include "lapdata/ccarstate.h"
#include "model/ccsvexport.h"
#include "lapdata/clap.h"
#include "util/catomicfile.h"
#include "util/cexception.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
// The files in a folder, hidden ones too: a left-over temporary file must show.
wxArrayString FilesIn(const wxString& folder)
{
    return Listing(folder, wxDIR_FILES | wxDIR_HIDDEN);
}

struct ExportTest : testing::Test
{
    // The lap stays owned by laps and the pointer is good until the test ends: growth of the
    // vector moves the unique_ptrs, not the laps. A different sub lets two laps share a name
    // without sharing a file. A failed load is recorded but does not stop the test.
    const cLap* Load(const cRafWriter& w, const wxString& name, const wxString& sub = "raf")
    {
        const wxString path = dir.File(sub + "/" + name + ".raf");
        EXPECT_TRUE(w.Write(path));
        laps.push_back(std::make_unique<cLap>(name));
        laps.back()->Load(path);
        EXPECT_TRUE(laps.back()->IsLoaded()) << laps.back()->GetLoadError();
        return laps.back().get();
    }
    // Runs even when an ASSERT leaves the test early, so mph never leaks into a later test.
    void TearDown() override { cCarState::s_SpeedInMph = false; }

    cTempDir dir;
    std::vector<std::unique_ptr<cLap>> laps;
};
} // namespace

TEST_F(ExportTest, WholeLapIsByteIdenticalToTheExportTool)
{
    cRafWriter w = lapfixture::Circle(300, 50.0f, true, 31.0f);
    w.samples[10].throttle = 0.3f;
    w.samples[20].wheels[2].load = 2500.0f;
    const cLap* lap = Load(w, "circle");
    const wxString out = dir.Path() + "/out";
    wxFileName::Mkdir(out);
    for (const bool mph : {false, true})
    {
        // Set before Write, and matched by --mph below, so that both sides use the same unit.
        cCarState::s_SpeedInMph = mph;
        cCsvExport(std::vector<const cLap*>{lap}, out).Write(0.0f, 1e9f);
        const wxString command =
            wxString::Format("\"%s\" %s \"%s\" > \"%s/tool.csv\"", TSC_EXPORT_TOOL,
                             mph ? "--mph" : "", lap->GetFileName(), dir.Path());
        // A non-zero status ends the test here, before a missing or partial tool.csv is compared.
        ASSERT_EQ(std::system(command.utf8_str()), 0) << command;
        const wxString mine = ReadAll(out + "/circle.csv");
        // The header and 300 samples give 301 line ends; without this check two empty files would
        // pass as identical.
        EXPECT_GT(mine.Freq('\n'), 300);
        // Compared inside EXPECT_TRUE so that a mismatch does not print both whole files.
        EXPECT_TRUE(mine == ReadAll(dir.Path() + "/tool.csv")) << (mph ? "mph" : "km/h");
    }
}

TEST_F(ExportTest, SelectionKeepsTheSamplesInsideWithTheirIndices)
{
    // 1 m, 1.2 m, 1.4 m ...: samples 5 to 10 lie between 2 m and 3 m.
    const cLap* lap = Load(lapfixture::Straight(50), "straight");
    std::size_t first = 0, last = 0;
    // The bounds are passed high end first on purpose: either order must work. The result is
    // half-open, so last is 11, one past sample 10, and samples exactly on a bound count as
    // inside.
    cCsvExport::FindSamples(*lap, 3.0f, 2.0f, first, last);
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(last, 11u);

    const wxString out = dir.Path() + "/out";
    wxFileName::Mkdir(out);
    cCsvExport(std::vector<const cLap*>{lap}, out).Write(2.0f, 3.0f);
    // The final line end is cut off first, or the split would add an empty eighth entry.
    const wxArrayString lines = wxSplit(ReadAll(out + "/straight.csv").BeforeLast('\n'), '\n');
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(lines[0].StartsWith("sample,distance,x,y,z,spd,"));
    EXPECT_TRUE(lines[1].StartsWith("5,2,")) << lines[1];
    EXPECT_TRUE(lines[6].StartsWith("10,3,")) << lines[6];
}

TEST_F(ExportTest, LapsOfTheSameNameGetFilesOfTheirOwn)
{
    const cLap* a = Load(lapfixture::Straight(20), "lap", "one");
    const cLap* b = Load(lapfixture::Straight(30), "lap", "two");
    const cLap* c = Load(lapfixture::Straight(40), "other");
    const wxString out = dir.Path() + "/out";
    wxFileName::Mkdir(out);
    WriteText(out + "/other.csv", "kept until replaced");
    const cCsvExport csv(std::vector<const cLap*>{a, b, c}, out);
    ASSERT_EQ(csv.GetFiles().size(), 3u);
    EXPECT_EQ(csv.GetFiles()[0], out + "/lap.csv");
    EXPECT_EQ(csv.GetFiles()[1], out + "/lap (2).csv");
    EXPECT_EQ(csv.GetFiles()[2], out + "/other.csv");
    // Asked before Write, while other.csv is the only target already on disk.
    EXPECT_EQ(csv.GetExisting(), wxArrayString(1, &csv.GetFiles()[2]));
    csv.Write(0.0f, 1e9f);
    // 30 samples and the header: the second lap, not the first with its 20, went to the numbered
    // name.
    EXPECT_EQ(ReadAll(out + "/lap (2).csv").Freq('\n'), 31);
    EXPECT_EQ(ReadAll(out + "/other.csv").Freq('\n'), 41);
}

TEST_F(ExportTest, AFolderThatTakesNoFileNamesTheFileAndLeavesNothing)
{
    const cLap* lap = Load(lapfixture::Straight(20), "lap");
    // A regular file where the folder should be: no one, not even root, makes files in it.
    const wxString notAFolder = dir.Path() + "/plain";
    WriteText(notAFolder, "x");
    const wxArrayString failures =
        cCsvExport(std::vector<const cLap*>{lap}, notAFolder).Write(0.0f, 1e9f);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Could not write \"" + notAFolder + "/lap.csv\": Not a directory");
    EXPECT_EQ(ReadAll(notAFolder), "x");
}

// A lap whose file cannot be written is named, and the laps after it are written all the same.
TEST_F(ExportTest, ALapThatFailsKeepsNoOtherFromBeingWritten)
{
    const cLap* first = Load(lapfixture::Straight(20), "first");
    const cLap* blocked = Load(lapfixture::Straight(20), "blocked");
    const cLap* last = Load(lapfixture::Straight(30), "last");
    const wxString out = dir.Path() + "/out";
    // A folder, not empty, where the file should go: nothing replaces it.
    WriteText(dir.File("out/blocked.csv/inside"), "kept");
    const cCsvExport csv(std::vector<const cLap*>{first, blocked, last}, out);
    const wxArrayString failures = csv.Write(0.0f, 1e9f);
    // Only the blocked lap may be reported; the check below leaves the system's reason open.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].StartsWith("Could not write \"" + out + "/blocked.csv\": "))
        << failures[0];
    EXPECT_EQ(ReadAll(out + "/first.csv").Freq('\n'), 21);
    EXPECT_EQ(ReadAll(out + "/last.csv").Freq('\n'), 31);
    EXPECT_EQ(ReadAll(out + "/blocked.csv/inside"), "kept");
    // The listing takes files only, so the blocked.csv folder is absent, while a left-over
    // temporary file would show.
    EXPECT_EQ(FilesIn(out), wxSplit(out + "/first.csv," + out + "/last.csv", ','));
}

// Laps named as long as a lap file's name may be are written under names within the file
// system's limit, a repeated name too, and no temporary file is left.
TEST_F(ExportTest, LapsWithTheLongestNamesAreWritten)
{
    // With ".csv" these names make 248 to 255 bytes, up to the limit checked below, so a temporary
    // name that simply lengthened the final one would not fit.
    std::vector<const cLap*> longLaps;
    for (std::size_t length = 244; length <= 251; ++length)
        longLaps.push_back(Load(lapfixture::Straight(20), wxString('n', length)));
    const wxString longest = wxString('n', 251);
    longLaps.push_back(Load(lapfixture::Straight(20), longest, "again"));
    // Two bytes a character, 250 in all: the cut for the repeated name falls inside one.
    std::string accented(238, 'e');
    for (int i = 0; i < 6; ++i)
        accented += "\xc3\xa9";
    const wxString accents = wxString::FromUTF8(accented);
    longLaps.push_back(Load(lapfixture::Straight(20), accents));
    longLaps.push_back(Load(lapfixture::Straight(20), accents, "again"));
    const wxString out = dir.Path() + "/out";
    wxFileName::Mkdir(out);
    const cCsvExport csv(longLaps, out);
    EXPECT_TRUE(csv.Write(0.0f, 1e9f).empty());
    ASSERT_EQ(csv.GetFiles().size(), longLaps.size());
    const std::size_t count = longLaps.size();
    // 247 + 4 for " (2)" + 4 for ".csv" is 255.
    EXPECT_EQ(csv.GetFiles()[count - 3], out + "/" + wxString('n', 247) + " (2).csv");
    EXPECT_EQ(csv.GetFiles()[count - 2], out + "/" + accents + ".csv");
    // The suffixes leave 247 bytes: 238 plus 9, which is four and a half accented characters. The
    // half is dropped, so four stay. Left counts characters, not bytes.
    EXPECT_EQ(csv.GetFiles()[count - 1], out + "/" + accents.Left(238 + 4) + " (2).csv");
    for (const wxString& file : csv.GetFiles())
    {
        // The limit is in bytes, so the length is taken from the UTF-8 form.
        EXPECT_LE(wxFileName(file).GetFullName().utf8_str().length(), 255u);
        EXPECT_EQ(ReadAll(file).Freq('\n'), 21) << file;
    }
    wxArrayString files = csv.GetFiles();
    files.Sort();
    EXPECT_EQ(FilesIn(out), files);
}

TEST_F(ExportTest, AFullDiskKeepsTheOldFileAndLeavesNoPart)
{
    const wxString path = dir.Path() + "/out.csv";
    WriteText(path, "the old contents");
    // The file size limit fails a write as a full disk does, past the first few bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered; with the hard one untouched, the process may raise it again.
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    wxString message;
    try
    {
        cAtomicFile file(path);
        // 100,000 bytes, far beyond the 4096 allowed. With SIGXFSZ ignored, the write fails with
        // an error instead of the signal ending the process.
        for (int i = 0; i < 10000; ++i)
            std::fputs("0123456789", file.GetStream());
        file.Commit();
    }
    catch (const cException& e)
    {
        message = e.GetMessage();
    }
    // Restored before the checks, since the limit holds for every file the process writes, test
    // output included.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(message, "Could not write \"" + path + "\": File too large");
    EXPECT_EQ(ReadAll(path), "the old contents");
    EXPECT_EQ(FilesIn(dir.Path()), wxArrayString(1, &path));
}

TEST_F(ExportTest, AnAbandonedFileLeavesNoTraceAndACommittedOneReplacesTheOld)
{
    const wxString path = dir.Path() + "/out.txt";
    WriteText(path, "old");
    {
        // Leaving this block without Commit must remove the temporary file and keep the old
        // contents.
        cAtomicFile file(path);
        std::fputs("half", file.GetStream());
        EXPECT_TRUE(wxFileName::Exists(file.GetTempPath()));
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(FilesIn(dir.Path()), wxArrayString(1, &path));
    {
        cAtomicFile file(path);
        std::fputs("new", file.GetStream());
        file.Commit();
    }
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(FilesIn(dir.Path()), wxArrayString(1, &path));
}

TEST_F(ExportTest, AWrittenFileHasTheUsualPermissionsOrThoseOfTheFileItReplaces)
{
    const mode_t mask = CurrentUmask();
    ASSERT_NE(mask, static_cast<mode_t>(-1));
    const auto write = [](const wxString& path)
    {
        cAtomicFile file(path);
        std::fputs("data", file.GetStream());
        file.Commit();
    };
    const auto mode = [](const wxString& path)
    {
        struct stat st;
        EXPECT_EQ(stat(path.fn_str(), &st), 0);
        // Drops the file type bits and keeps the permission, set-id and sticky bits.
        return st.st_mode & 07777;
    };
    const wxString fresh = dir.Path() + "/fresh.csv";
    write(fresh);
    // With a umask of 022 this is 0644.
    EXPECT_EQ(mode(fresh), 0666 & ~mask);
    const wxString shared = dir.Path() + "/shared.csv";
    WriteText(shared, "old");
    // Set by chmod because the umask can strip group write when a file is created. Under a umask
    // of 022, 0664 also differs from a new file's 0644, so it can only come from the replaced
    // file.
    chmod(shared.fn_str(), 0664);
    write(shared);
    EXPECT_EQ(mode(shared), 0664u);
}

#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace lexmeld {

/// What a translator decided about the entries of a translation, kept in a side file beside it
/// (TRANSLATION.lexmeld) so that it outlasts the session. Deleting the file loses only these marks.
///
/// The file is UTF-8 text, one record a line, fields separated by a tab; a line starting with "#"
/// and an empty line are comments. The first line that is not a comment is "lexmeld-review-marks 1".
/// The records:
///
///     reviewed<TAB>KEY<TAB>ORIGINAL   the translation of KEY was looked at against this original text
///     review<TAB>KEY<TAB>ORIGINAL     the translator marked KEY to be looked at again
///     ignore<TAB>KEY<TAB>FINDING      a finding (its name, e.g. "unencodable") not to be shown for KEY
///
/// In KEY, ORIGINAL and FINDING a backslash, a tab, a line feed and a carriage return are written as
/// \\, \t, \n and \r.
class ReviewMarks {
public:
    /// The side file of the translation at `translation`.
    static std::filesystem::path pathFor(const std::filesystem::path& translation);

    /// Reads the side file at `path`; no file gives no marks. Throws lexmeld::Error naming the file
    /// and the line when it cannot be read or a line is not a record.
    static ReviewMarks read(const std::filesystem::path& path);
    /// Writes the marks to `path` in one step through the file layer, or removes the file when there
    /// are none. Throws lexmeld::Error, leaving the file as it was, when it cannot.
    void write(const std::filesystem::path& path) const;

    /// The original text KEY's translation was reviewed against, if any.
    const std::string* reviewedAgainst(const std::string& key) const;
    void setReviewed(const std::string& key, std::string original);
    /// Whether the translator marked KEY to be looked at again.
    bool toReview(const std::string& key) const { return m_review.contains(key); }
    void setToReview(const std::string& key, std::string original);
    bool ignored(const std::string& key, const std::string& finding) const;
    void ignore(const std::string& key, std::string finding);
    /// Forgets the reviewed and to-review marks of KEY (its ignored findings stay).
    void clear(const std::string& key);
    bool empty() const { return m_reviewed.empty() && m_review.empty() && m_ignored.empty(); }

private:
    std::map<std::string, std::string> m_reviewed;
    std::map<std::string, std::string> m_review;
    std::set<std::pair<std::string, std::string>> m_ignored;
};

}  // namespace lexmeld

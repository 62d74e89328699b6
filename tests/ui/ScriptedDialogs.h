#pragma once

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "ui/Dialogs.h"

namespace lexmeld::testing {

/// Dialogs answered from a script: each open or save dialog takes the next answer (nothing means
/// "cancelled"), each question the next answer (true for Yes), each question about saving the next
/// choice, and every request, message and question is recorded.
class ScriptedDialogs : public ui::Dialogs {
public:
    struct OpenRequest {
        QString title;
        QString folder;
        QString fileName;
        QStringList filters;
    };
    struct SaveRequest {
        QString folder;
        QString fileName;
        QStringList filters;
        /// What the dialog asks before it replaces the existing file it is answered with: the caller's
        /// question, or empty for its usual one (and for a new file).
        QString question;
    };
    struct Message {
        QString text;
        QString detail;
    };

    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::vector<OpenRequest> openRequests;
    std::vector<SaveRequest> saveRequests;
    std::vector<Message> messages;
    std::deque<bool> questionAnswers;
    std::vector<Message> questions;
    std::deque<SaveChoice> saveChoices;
    std::vector<Message> saveQuestions;

    std::optional<QString> openFile(QWidget*, const QString& title, const QString& folder,
                                    const QString& fileName, const QStringList& filters) override {
        openRequests.push_back({title, folder, fileName, filters});
        return next(openAnswers, "open");
    }

    /// An answer stands for the user's choice and, for an existing file, "Yes" to the question.
    std::optional<QString> saveFile(QWidget*, const QString& folder, const QString& fileName,
                                    const QStringList& filters, const ReplaceQuestion& question) override {
        std::optional<QString> answer = next(saveAnswers, "save");
        QString asked;
        if (answer && question && QFileInfo(*answer).isFile()) {
            asked = question(*answer);
        }
        saveRequests.push_back({folder, fileName, filters, asked});
        return answer;
    }

    void message(QWidget*, const QString& text, const QString& detail) override {
        messages.push_back({text, detail});
    }

    bool question(QWidget*, const QString& text, const QString& detail) override {
        questions.push_back({text, detail});
        if (questionAnswers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return false;
        }
        const bool yes = questionAnswers.front();
        questionAnswers.pop_front();
        return yes;
    }

    SaveChoice askToSave(QWidget*, const QString& text, const QString& detail) override {
        saveQuestions.push_back({text, detail});
        if (saveChoices.empty()) {
            ADD_FAILURE() << "unexpected question about saving: " << text.toStdString();
            return SaveChoice::Cancel;
        }
        const SaveChoice choice = saveChoices.front();
        saveChoices.pop_front();
        return choice;
    }

private:
    static std::optional<QString> next(std::deque<std::optional<QString>>& answers, const char* kind) {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << kind << " dialog";
            return std::nullopt;
        }
        const bool cancelled = !answers.front().has_value();
        const QString name = answers.front().value_or(QString());
        answers.pop_front();
        if (cancelled) {
            return std::nullopt;
        }
        return name;
    }
};

}  // namespace lexmeld::testing

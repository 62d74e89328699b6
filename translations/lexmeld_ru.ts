<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Вывод справки по параметрам командной строки.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::CommandLine</name>
    <message>
        <source>Lexmeld preprocesses and combines translators&apos; 8-bit message files in one window.
Their files are picked in the window; with --translate the window to translate a pair in
opens instead. The options every Qt program takes, such as -platform and -style, are
accepted too.</source>
        <translation>Lexmeld обрабатывает и сводит 8-битные файлы сообщений переводчиков в одном окне.
Файлы выбирают в окне; с --translate вместо него открывается окно перевода пары.
Принимаются и параметры, общие для всех программ Qt, например -platform и -style.</translation>
    </message>
    <message>
        <source>Open the Translate window on the files that follow: ORIGINAL, then its TRANSLATION (a new translation when that file does not exist; asked for when not given).</source>
        <translation>Открыть окно перевода для следующих за параметром файлов: ORIGINAL (оригинал), затем TRANSLATION (его перевод; новый перевод, если такого файла нет; если он не указан, программа спросит).</translation>
    </message>
    <message>
        <source>--translate takes an original and at most one translation, not %1 files</source>
        <translation>--translate принимает оригинал и не больше одного перевода (указано файлов: %1)</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::EntryListView</name>
    <message>
        <source>translated</source>
        <translation>переведено</translation>
    </message>
    <message>
        <source>untranslated</source>
        <translation>не переведено</translation>
    </message>
    <message>
        <source>needs review</source>
        <translation>нужна проверка</translation>
    </message>
    <message>
        <source>obsolete</source>
        <translation>устарело</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Ключ</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Оригинал</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Перевод</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::EntryPane</name>
    <message>
        <source>&amp;Ignore here</source>
        <translation>&amp;Не показывать здесь</translation>
    </message>
    <message>
        <source>Stop showing the chosen finding for this entry (%1)</source>
        <translation>Больше не показывать выбранную находку для этой записи (%1)</translation>
    </message>
    <message>
        <source>The same original text translated elsewhere: Alt+1 to Alt+9 take one</source>
        <translation>Как тот же текст оригинала переведён в других записях: Alt+1 … Alt+9 берут вариант</translation>
    </message>
    <message>
        <source>O&amp;riginal</source>
        <translation>&amp;Оригинал</translation>
    </message>
    <message>
        <source>Changed since the previous original</source>
        <translation>Изменения по сравнению с прежним оригиналом</translation>
    </message>
    <message>
        <source>&amp;Translation</source>
        <translation>&amp;Перевод</translation>
    </message>
    <message>
        <source>Fi&amp;ndings</source>
        <translation>На&amp;ходки</translation>
    </message>
    <message>
        <source>S&amp;uggestions</source>
        <translation>&amp;Варианты</translation>
    </message>
    <message>
        <source>same original</source>
        <translation>тот же оригинал</translation>
    </message>
    <message>
        <source>similar original</source>
        <translation>похожий оригинал</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::FilenameEdit</name>
    <message>
        <source>Browse (%1)</source>
        <translation>Обзор (%1)</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Browse: %1</source>
        <translation>Обзор: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::KeyReportWindow</name>
    <message>
        <source>first source</source>
        <translation>первый файл</translation>
    </message>
    <message>
        <source>second source</source>
        <translation>второй файл</translation>
    </message>
    <message>
        <source>Untranslated (in the first source only): %1</source>
        <translation>Не переведено (есть только в первом файле): %1</translation>
    </message>
    <message>
        <source>Obsolete (in the second source only): %1</source>
        <translation>Устарело (есть только во втором файле): %1</translation>
    </message>
    <message>
        <source>Duplicate keys: %1</source>
        <translation>Повторяющиеся ключи: %1</translation>
    </message>
    <message>
        <source>%1, line %2</source>
        <translation>%1, строка %2</translation>
    </message>
    <message>
        <source>Key report</source>
        <translation>Отчёт по ключам</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>no line of the translation has this key</source>
        <translation>в переводе нет строки с этим ключом</translation>
    </message>
    <message>
        <source>no line of the original has this key</source>
        <translation>в оригинале нет строки с этим ключом</translation>
    </message>
    <message>
        <source>Message lines of the first source with a partner: %1</source>
        <translation>Строк сообщений первого файла, у которых есть пара: %1</translation>
    </message>
    <message>
        <source>%1, %2: lines %3 (line %4 is used)</source>
        <translation>%1, %2: строки %3 (используется строка %4)</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>строка %1: %2</translation>
    </message>
    <message>
        <source>original, line %1: %2</source>
        <translation>оригинал, строка %1: %2</translation>
    </message>
    <message>
        <source>translation, line %1: %2</source>
        <translation>перевод, строка %1: %2</translation>
    </message>
    <message>
        <source>Translate…</source>
        <translation>Перевести…</translation>
    </message>
    <message>
        <source>Open the pair in the Translate window</source>
        <translation>Открыть пару в окне перевода</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::LengthLimitDialog</name>
    <message>
        <source>Length limit — Lexmeld</source>
        <translation>Предел длины — Lexmeld</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>characters</source>
        <translation>символы</translation>
    </message>
    <message>
        <source>bytes of the code page</source>
        <translation>байты кодовой страницы</translation>
    </message>
    <message>
        <source>Translations longer than this are findings of maxlength. A save writes a typographic character the code page lacks as its substitute, which can take more than one byte (&quot;...&quot; for &quot;…&quot;).</source>
        <translation>Переводы длиннее этого — находки проверки maxlength. Типографский символ, которого нет в кодовой странице, при сохранении записывается заменой, и она может занять больше одного байта («...» вместо «…»).</translation>
    </message>
    <message>
        <source>&amp;Longest translation:</source>
        <translation>&amp;Самый длинный перевод:</translation>
    </message>
    <message>
        <source>&amp;Counted in:</source>
        <translation>&amp;Считать:</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::OptionTips</name>
    <message>
        <source>byte %1 (%2) becomes %3 (%4)</source>
        <translation>байт %1 (%2) заменяется на %3 (%4)</translation>
    </message>
    <message>
        <source>bytes %1–%2 (%3–%4) become %5–%6 (%7–%8)</source>
        <translation>байты %1–%2 (%3–%4) заменяются на %5–%6 (%7–%8)</translation>
    </message>
    <message>
        <source>Changes these bytes, as %1 reads them, before any code page conversion:</source>
        <translation>До перекодировки заменяет эти байты (символы показаны в кодировке %1):</translation>
    </message>
    <message>
        <source>Leaves every byte as it is: no code page conversion.</source>
        <translation>Байты остаются как есть: текст не перекодируется.</translation>
    </message>
    <message>
        <source>Converts the text from %1 to %2, byte by byte:</source>
        <translation>Перекодирует текст из %1 в %2, байт за байтом:</translation>
    </message>
    <message>
        <source>the letters А–Я, а–я, Ё and ё, bytes %1, become the same letters of %2, bytes %3</source>
        <translation>буквы А–Я, а–я, Ё и ё (байты %1) становятся теми же буквами %2 (байты %3)</translation>
    </message>
    <message>
        <source>Every other byte stays as it is.</source>
        <translation>Остальные байты не меняются.</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::OutputView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Show as Windows-1251</source>
        <translation>Показывать как Windows-1251</translation>
    </message>
    <message>
        <source>Show as CP866</source>
        <translation>Показывать как CP866</translation>
    </message>
    <message>
        <source>Show as KOI8-R</source>
        <translation>Показывать как KOI8-R</translation>
    </message>
    <message>
        <source>Key report…</source>
        <translation>Отчёт по ключам…</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::ReplaceBar</name>
    <message>
        <source>W&amp;hole words</source>
        <translation>С&amp;лова целиком</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>С учётом &amp;регистра</translation>
    </message>
    <message>
        <source>Replace &amp;all</source>
        <translation>Заменить &amp;все</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Text in the translations</source>
        <translation>Текст в переводах</translation>
    </message>
    <message>
        <source>Replacement</source>
        <translation>Замена</translation>
    </message>
    <message>
        <source>Replace in every entry listed below, as one step to undo</source>
        <translation>Заменить во всех записях из списка ниже; отменяется одним шагом</translation>
    </message>
    <message>
        <source>Close the replace bar (Esc)</source>
        <translation>Закрыть панель замены (Esc)</translation>
    </message>
    <message>
        <source>Re&amp;place:</source>
        <translation>&amp;Заменить:</translation>
    </message>
    <message>
        <source>&amp;with:</source>
        <translation>&amp;на:</translation>
    </message>
    <message>
        <source>Entries it will change: %1</source>
        <translation>Будет изменено записей: %1</translation>
    </message>
    <message>
        <source>Looking through the translations… entries so far: %1</source>
        <translation>Просмотр переводов… найдено записей: %1</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::RowView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::TForm1</name>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Please, select file!</source>
        <translation>Пожалуйста, выберите файл!</translation>
    </message>
    <message>
        <source>Some problems 8((</source>
        <translation>Возникли проблемы 8((</translation>
    </message>
    <message>
        <source>Something wrong! Check input files!</source>
        <translation>Что-то не так! Проверьте исходные файлы!</translation>
    </message>
    <message>
        <source>First source file</source>
        <translation>Первый файл</translation>
    </message>
    <message>
        <source>PreProcess</source>
        <translation>Обработать</translation>
    </message>
    <message>
        <source>Second source file</source>
        <translation>Второй файл</translation>
    </message>
    <message>
        <source>Combine</source>
        <translation>Свести</translation>
    </message>
    <message>
        <source>Preprocess Options</source>
        <translation>Параметры обработки</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>CodePage Converting</source>
        <translation>Перекодировка</translation>
    </message>
    <message>
        <source>Don&apos;t convert</source>
        <translation>Не перекодировать</translation>
    </message>
    <message>
        <source>Combining Options</source>
        <translation>Параметры сведения</translation>
    </message>
    <message>
        <source>Combine files</source>
        <translation>Сводить</translation>
    </message>
    <message>
        <source>Add {xxx}{}{}</source>
        <translation>+ {xxx}{}{}</translation>
    </message>
    <message>
        <source>Add empty line</source>
        <translation>Пустая строка</translation>
    </message>
    <message>
        <source>Add comment #</source>
        <translation>Комментарий #</translation>
    </message>
    <message>
        <source>Not loaded: %1</source>
        <translation>Не загружен: %1</translation>
    </message>
    <message>
        <source>Detected: %1 (%2)</source>
        <translation>Определена кодировка: %1 (%2)</translation>
    </message>
    <message>
        <source>Convert “%1” with %2 all the same?</source>
        <translation>Всё равно перекодировать «%1» (%2)?</translation>
    </message>
    <message>
        <source>Its text reads as %1, not as %2, so converting it would garble it. Perhaps it is converted already.</source>
        <translation>Его текст читается в кодировке %1, а не %2, поэтому перекодировка его испортит. Возможно, файл уже перекодирован.</translation>
    </message>
    <message>
        <source>The combined text has replaced a source file. What the file held before is kept in its backup:</source>
        <translation>Сведённый текст заменил исходный файл. Его прежнее содержимое сохранено в резервной копии:</translation>
    </message>
    <message>
        <source>“%1” is the first source file.</source>
        <translation>«%1» — это первый файл.</translation>
    </message>
    <message>
        <source>“%1” is the second source file.</source>
        <translation>«%1» — это второй файл.</translation>
    </message>
    <message>
        <source>The combined text will take its place; what it holds now will be kept beside it as “%1”.
Do you want to replace it?</source>
        <translation>Сведённый текст займёт его место, а нынешнее содержимое будет сохранено рядом, в файле «%1».
Заменить его?</translation>
    </message>
    <message>
        <source>Translate…</source>
        <translation>Перевести…</translation>
    </message>
    <message>
        <source>The context menu shows the text in another code page, makes the key report and translates the pair
Translate…: %1</source>
        <translation>Контекстное меню показывает текст в другой кодировке, строит отчёт по ключам и открывает пару для перевода
Перевести…: %1</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::TForm2</name>
    <message>
        <source>Made for translators</source>
        <translation>Для переводчиков</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::TranslateWindow</name>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Translate — Lexmeld[*]</source>
        <translation>Перевод — Lexmeld[*]</translation>
    </message>
    <message>
        <source>Entries: the arrow and page keys choose one; %1 and %2 go to the next and the previous entry from the translation, %3 to the next one that needs work</source>
        <translation>Записи: стрелки и клавиши страниц выбирают запись; %1 и %2 переходят к следующей и предыдущей прямо из перевода, %3 — к следующей, требующей работы</translation>
    </message>
    <message>
        <source>The code page the translation is saved in</source>
        <translation>Кодировка, в которой сохраняется перевод</translation>
    </message>
    <message>
        <source>How many bytes the translation of this entry takes in the file</source>
        <translation>Сколько байтов перевод этой записи займёт в файле</translation>
    </message>
    <message>
        <source>Checking the entries… %1%</source>
        <translation>Проверка записей… %1%</translation>
    </message>
    <message>
        <source>Searching… %1%</source>
        <translation>Поиск… %1%</translation>
    </message>
    <message>
        <source>&amp;Open a pair…</source>
        <translation>&amp;Открыть пару…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <source>&amp;Find…</source>
        <translation>&amp;Найти…</translation>
    </message>
    <message>
        <source>Replace in &amp;translations…</source>
        <translation>&amp;Заменить в переводах…</translation>
    </message>
    <message>
        <source>&amp;Copy the original</source>
        <translation>&amp;Скопировать оригинал</translation>
    </message>
    <message>
        <source>&amp;Needs review</source>
        <translation>&amp;Требует проверки</translation>
    </message>
    <message>
        <source>&amp;Ignore the finding here</source>
        <translation>Не &amp;показывать находку здесь</translation>
    </message>
    <message>
        <source>&amp;Accept and go to the next that needs work</source>
        <translation>&amp;Принять и перейти к следующей, требующей работы</translation>
    </message>
    <message>
        <source>&amp;Next entry</source>
        <translation>&amp;Следующая запись</translation>
    </message>
    <message>
        <source>&amp;Previous entry</source>
        <translation>П&amp;редыдущая запись</translation>
    </message>
    <message>
        <source>Next that needs &amp;work</source>
        <translation>Следующая, требующая &amp;работы</translation>
    </message>
    <message>
        <source>Previous that needs w&amp;ork</source>
        <translation>Предыдущая, требующая р&amp;аботы</translation>
    </message>
    <message>
        <source>Go to the &amp;list</source>
        <translation>К &amp;списку</translation>
    </message>
    <message>
        <source>Go to the &amp;translation</source>
        <translation>К &amp;переводу</translation>
    </message>
    <message>
        <source>&amp;All entries</source>
        <translation>&amp;Все записи</translation>
    </message>
    <message>
        <source>&amp;Untranslated</source>
        <translation>&amp;Непереведённые</translation>
    </message>
    <message>
        <source>Needs &amp;review</source>
        <translation>Требуют &amp;проверки</translation>
    </message>
    <message>
        <source>With &amp;findings</source>
        <translation>С &amp;находками</translation>
    </message>
    <message>
        <source>&amp;Obsolete</source>
        <translation>&amp;Устаревшие</translation>
    </message>
    <message>
        <source>Suggestion %1</source>
        <translation>Вариант %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>Take a &amp;suggestion</source>
        <translation>Взять &amp;вариант</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>П&amp;ереход</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>A file that does not exist yet is a new translation</source>
        <translation>Файл, которого ещё нет, будет новым переводом</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>&amp;Original:</source>
        <translation>&amp;Оригинал:</translation>
    </message>
    <message>
        <source>&amp;Translation:</source>
        <translation>&amp;Перевод:</translation>
    </message>
    <message>
        <source>Choose the original and its translation. An empty translation field asks where a new translation is to be saved.</source>
        <translation>Выберите оригинал и его перевод. Если поле перевода пусто, программа спросит, где сохранить новый перевод.</translation>
    </message>
    <message>
        <source>All entries</source>
        <translation>Все записи</translation>
    </message>
    <message>
        <source>Untranslated</source>
        <translation>Непереведённые</translation>
    </message>
    <message>
        <source>Needs review</source>
        <translation>Требуют проверки</translation>
    </message>
    <message>
        <source>With findings</source>
        <translation>С находками</translation>
    </message>
    <message>
        <source>Obsolete</source>
        <translation>Устаревшие</translation>
    </message>
    <message>
        <source>Which entries the list shows (%1 to %2)</source>
        <translation>Какие записи показывает список (%1 … %2)</translation>
    </message>
    <message>
        <source>any check</source>
        <translation>любая проверка</translation>
    </message>
    <message>
        <source>The check whose findings the list shows</source>
        <translation>Проверка, находки которой показывает список</translation>
    </message>
    <message>
        <source>Search the keys, originals and translations</source>
        <translation>Поиск по ключам, оригиналам и переводам</translation>
    </message>
    <message>
        <source>Search the keys, originals and translations, in any letter case (%1)</source>
        <translation>Поиск по ключам, оригиналам и переводам без учёта регистра (%1)</translation>
    </message>
    <message>
        <source>Whole wor&amp;ds</source>
        <translation>Слова &amp;целиком</translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation>По&amp;казать:</translation>
    </message>
    <message>
        <source>Search:</source>
        <translation>Поиск:</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Выполняется…</translation>
    </message>
    <message>
        <source>“%1” exists already. Open it as the translation?</source>
        <translation>«%1» уже существует. Открыть его как перевод?</translation>
    </message>
    <message>
        <source>The pair could not be opened.</source>
        <translation>Не удалось открыть пару.</translation>
    </message>
    <message>
        <source>%1 — Translate — Lexmeld[*]</source>
        <translation>%1 — Перевод — Lexmeld[*]</translation>
    </message>
    <message>
        <source>The review marks of this translation could not be read; it is open without them.</source>
        <translation>Не удалось прочитать отметки проверки этого перевода; он открыт без них.</translation>
    </message>
    <message>
        <source>“No” throws them away.</source>
        <translation>«Нет» их отбросит.</translation>
    </message>
    <message>
        <source>The unsaved edits could not be thrown away.</source>
        <translation>Не удалось отбросить несохранённые правки.</translation>
    </message>
    <message>
        <source>The unsaved edits could not be restored.</source>
        <translation>Не удалось восстановить несохранённые правки.</translation>
    </message>
    <message>
        <source>“%1” was changed on disk since it was read.</source>
        <translation>«%1» изменён на диске после того, как был прочитан.</translation>
    </message>
    <message>
        <source>Saving would write over those changes, so nothing was saved. Read the file again, keeping your edits?</source>
        <translation>Сохранение затёрло бы эти изменения, поэтому ничего не сохранено. Прочитать файл заново, сохранив ваши правки?</translation>
    </message>
    <message>
        <source>“%1” was not saved.</source>
        <translation>«%1» не сохранён.</translation>
    </message>
    <message>
        <source>Replace the typographic characters the code page lacks (dashes, quotes, the ellipsis, …) by their substitutes and save?</source>
        <translation>Заменить типографские знаки, которых нет в кодировке (тире, кавычки, многоточие…), их заменителями и сохранить?</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>Не сохранено</translation>
    </message>
    <message>
        <source>Saved “%1”</source>
        <translation>«%1» сохранён</translation>
    </message>
    <message>
        <source>“%1” could not be read again.</source>
        <translation>Не удалось заново прочитать «%1».</translation>
    </message>
    <message>
        <source>Read again with your edits kept: save to write them</source>
        <translation>Файл прочитан заново, ваши правки сохранены в окне: сохраните, чтобы записать их</translation>
    </message>
    <message>
        <source>Save the changes to “%1”?</source>
        <translation>Сохранить изменения в «%1»?</translation>
    </message>
    <message>
        <source>Unsaved, they are kept only in the journal, which offers them back the next time the translation is opened.</source>
        <translation>Несохранённые, они остаются только в журнале, который предложит их при следующем открытии перевода.</translation>
    </message>
    <message>
        <source>The journal of the unsaved edits could not be removed.</source>
        <translation>Не удалось удалить журнал несохранённых правок.</translation>
    </message>
    <message>
        <source>No other entry needs work</source>
        <translation>Больше ни одна запись не требует работы</translation>
    </message>
    <message>
        <source>substitute: “%1”</source>
        <translation>заменитель: «%1»</translation>
    </message>
    <message>
        <source>Only a translated entry can be marked for review</source>
        <translation>Отметить для проверки можно только переведённую запись</translation>
    </message>
    <message>
        <source>Nothing was replaced.</source>
        <translation>Ничего не заменено.</translation>
    </message>
    <message>
        <source>Translated:</source>
        <translation>Переведено:</translation>
    </message>
    <message>
        <source>Untranslated:</source>
        <translation>Не переведено:</translation>
    </message>
    <message>
        <source>Needs review:</source>
        <translation>Требуют проверки:</translation>
    </message>
    <message>
        <source>Obsolete: %1</source>
        <translation>Устарело: %1</translation>
    </message>
    <message>
        <source>Entries found: %1</source>
        <translation>Найдено записей: %1</translation>
    </message>
    <message>
        <source>Edits of “%1” left unsaved when Lexmeld last ended: %2. Restore them?</source>
        <translation>Правок «%1», не сохранённых при прошлом завершении Lexmeld: %2. Восстановить их?</translation>
    </message>
    <message>
        <source>Edits restored: %1</source>
        <translation>Восстановлено правок: %1</translation>
    </message>
    <message>
        <source>Bytes: %1</source>
        <translation>Байтов: %1</translation>
    </message>
    <message>
        <source>Entries changed by the replace: %1</source>
        <translation>Замена изменила записей: %1</translation>
    </message>
    <message>
        <source>%1 %2 (words: %3)</source>
        <translation>%1 %2 (слов: %3)</translation>
    </message>
    <message>
        <source>Counting the entries… %1%</source>
        <translation>Подсчёт записей… %1%</translation>
    </message>
    <message>
        <source>Counting the entries…</source>
        <translation>Подсчёт записей…</translation>
    </message>
    <message>
        <source>The version of the original the translation was made from, if any: the translated entries whose original changed since need review</source>
        <translation>Версия оригинала, с которой сделан перевод, если она есть: переведённые записи, оригинал которых с тех пор изменился, потребуют проверки</translation>
    </message>
    <message>
        <source>&amp;Previous original:</source>
        <translation>П&amp;режний оригинал:</translation>
    </message>
    <message>
        <source>The dictionary %1 could not be loaded.</source>
        <translation>Не удалось загрузить словарь %1.</translation>
    </message>
    <message>
        <source>The dictionary %1 is not installed.</source>
        <translation>Словарь %1 не установлен.</translation>
    </message>
    <message>
        <source>&amp;Spelling</source>
        <translation>&amp;Орфография</translation>
    </message>
    <message>
        <source>&amp;No spell checking</source>
        <translation>&amp;Без проверки орфографии</translation>
    </message>
    <message>
        <source>Comparing the entries… %1%</source>
        <translation>Сравнение записей… %1%</translation>
    </message>
    <message>
        <source>&amp;Length limit…</source>
        <translation>&amp;Предел длины…</translation>
    </message>
</context>
<context>
    <name>lexmeld::ui::TranslationEditor</name>
    <message>
        <source>A translation cannot hold “{” or “}”: they would change the shape of the message line.</source>
        <translation>В переводе не может быть «{» и «}»: они изменили бы вид строки сообщения.</translation>
    </message>
    <message>
        <source>“%1” is not in this code page and has no substitute</source>
        <translation>«%1» нет в этой кодировке, и заменителя у него нет</translation>
    </message>
    <message>
        <source>Replace “%1” with “%2”</source>
        <translation>Заменить «%1» на «%2»</translation>
    </message>
    <message>
        <source>No suggestions</source>
        <translation>Вариантов нет</translation>
    </message>
    <message>
        <source>Add “%1” to the dictionary</source>
        <translation>Добавить «%1» в словарь</translation>
    </message>
</context>
</TS>

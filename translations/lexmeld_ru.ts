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
It takes no files on the command line: they are picked in the window. The options every
Qt program takes, such as -platform and -style, are accepted too.</source>
        <translation>Lexmeld обрабатывает и сводит 8-битные файлы сообщений переводчиков в одном окне.
Файлы в командной строке не указываются: их выбирают в окне. Принимаются и
параметры, общие для всех программ Qt, например -platform и -style.</translation>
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
</TS>

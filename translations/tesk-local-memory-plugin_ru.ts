<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>CleanMemoryElementData</name>
    <message>
        <source>&quot;%1&quot; must be a list of device names</source>
        <translation>«%1» должен быть списком имён устройств</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a name that is no device name (empty, with a blank, a double quote or a control character)</source>
        <translation>«%1» содержит имя, не являющееся именем устройства (пустое, с пробелом, двойной кавычкой или управляющим символом)</translation>
    </message>
    <message>
        <source>record %1 is no object</source>
        <translation>запись %1 не является объектом</translation>
    </message>
    <message>
        <source>record %1: &quot;%2&quot; must be a text</source>
        <translation>запись %1: «%2» должно быть текстом</translation>
    </message>
    <message>
        <source>record %1 names no file system: give &quot;fsSpec&quot; or &quot;mountPoint&quot;</source>
        <translation>запись %1 не указывает файловую систему: задайте «fsSpec» или «mountPoint»</translation>
    </message>
    <message>
        <source>record %1: &quot;cleanType&quot; must be 0 (off), 1 (signature) or 2 (random)</source>
        <translation>запись %1: «cleanType» должно быть 0 (выкл.), 1 (сигнатура) или 2 (случайные данные)</translation>
    </message>
    <message>
        <source>record %1: &quot;cleanCount&quot; must be a whole number</source>
        <translation>запись %1: «cleanCount» должно быть целым числом</translation>
    </message>
    <message>
        <source>record %1: an &quot;off&quot; file system has the count 0</source>
        <translation>запись %1: у файловой системы без очистки число проходов равно 0</translation>
    </message>
    <message>
        <source>record %1: &quot;cleanCount&quot; must be at least 1</source>
        <translation>запись %1: «cleanCount» должно быть не меньше 1</translation>
    </message>
    <message>
        <source>&quot;records&quot; must be a list of records</source>
        <translation>«records» должно быть списком записей</translation>
    </message>
    <message>
        <source>&quot;swapCleanupEnabled&quot; must be true or false</source>
        <translation>«swapCleanupEnabled» должно быть true или false</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds &quot;%2&quot;, which is no device path (letters, digits and /._-+:@=, only)</source>
        <translation>«%1» содержит «%2», что не является путём устройства (допустимы только буквы, цифры и /._-+:@=,)</translation>
    </message>
    <message>
        <source>record %1: &quot;cleanCount&quot; must be at most %2</source>
        <translation>запись %1: «cleanCount» должно быть не больше %2</translation>
    </message>
</context>
<context>
    <name>LocalMemoryPlugin</name>
    <message>
        <source>LocalMemoryPlugin</source>
        <translation>Локальный модуль очистки памяти</translation>
    </message>
    <message>
        <source>Support memory clean policy</source>
        <translation>Поддержка политики очистки памяти</translation>
    </message>
</context>
<context>
    <name>LocalPolicyCleanMemoryElement</name>
    <message>
        <source>Clean memory policy</source>
        <translation>Политика очистки памяти</translation>
    </message>
    <message>
        <source>Сlean memory policy</source>
        <translation>Политика очистки памяти</translation>
    </message>
</context>
<context>
    <name>LocalPolicyCleanMemoryElementWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Enable swap cleanup</source>
        <translation>Включить очистку разделов подкачки</translation>
    </message>
    <message>
        <source>Ignored swap partitions</source>
        <translation>Игнорируемые разделы подкачки</translation>
    </message>
    <message>
        <source>Guaranteed deletion of files and folders</source>
        <translation>Гарантированное удаление файлов и каталогов</translation>
    </message>
    <message>
        <source>The page takes CleanMemoryElementData, not %1.</source>
        <translation>Страница принимает CleanMemoryElementData, а не %1.</translation>
    </message>
    <message>
        <source>The swap devices come from /etc/fstab and cannot be changed here: the page lists &quot;%1&quot;.</source>
        <translation>Разделы подкачки берутся из /etc/fstab и здесь не изменяются: страница показывает «%1».</translation>
    </message>
    <message>
        <source>The blocked swap devices cannot be changed here.</source>
        <translation>Заблокированные разделы подкачки здесь не изменяются.</translation>
    </message>
    <message>
        <source>More than one file system of /etc/fstab is &quot;%1&quot;; name it by both fields.</source>
        <translation>В /etc/fstab несколько файловых систем «%1»; укажите оба поля.</translation>
    </message>
    <message>
        <source>No file system of /etc/fstab is &quot;%1&quot;.</source>
        <translation>В /etc/fstab нет файловой системы «%1».</translation>
    </message>
    <message>
        <source>The clean type %1 is refused for %2.</source>
        <translation>Тип очистки %1 не принят для %2.</translation>
    </message>
    <message>
        <source>The count %1 is refused for %2.</source>
        <translation>Число проходов %1 не принято для %2.</translation>
    </message>
    <message>
        <source>The ignored swap partitions can be changed only with swap cleanup enabled.</source>
        <translation>Игнорируемые разделы подкачки можно изменить только при включённой очистке разделов подкачки.</translation>
    </message>
    <message>
        <source>The count %1 of %2 is outside %3 to %4.</source>
        <translation>Число %1 для %2 вне диапазона от %3 до %4.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>LocalPolicyCleanMemoryModule</name>
    <message>
        <source>Support memory clean policy</source>
        <translation>Поддержка политики очистки памяти</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>Не удалось прочитать «%1»: %2</translation>
    </message>
    <message>
        <source>The user &quot;%1&quot; does not exist</source>
        <translation>Пользователь &quot;%1&quot; не существует</translation>
    </message>
    <message>
        <source>The group &quot;%1&quot; does not exist</source>
        <translation>Группа &quot;%1&quot; не существует</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Mount</source>
        <translation>Точка монтирования</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Очистка</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Число</translation>
    </message>
    <message>
        <source>off</source>
        <translation>выкл.</translation>
    </message>
    <message>
        <source>signature</source>
        <translation>сигнатура</translation>
    </message>
    <message>
        <source>random</source>
        <translation>случайные данные</translation>
    </message>
    <message>
        <source>Read сlean memory policy</source>
        <translation>Чтение политики очистки памяти</translation>
    </message>
    <message>
        <source>&quot;%1&quot; not found</source>
        <translation>«%1» не найден</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Не найдено</translation>
    </message>
    <message>
        <source>Update clean memory policy</source>
        <translation>Изменение политики очистки памяти</translation>
    </message>
    <message>
        <source>An error occurred while updating fstab.</source>
        <translation>При изменении fstab произошла ошибка.</translation>
    </message>
    <message>
        <source>The changes will take effect after mounting the partitions.</source>
        <translation>Изменения вступят в силу после монтирования разделов.</translation>
    </message>
    <message>
        <source>flock( &quot;%1&quot; ) != 0
%2</source>
        <translation>flock( &quot;%1&quot; ) != 0
%2</translation>
    </message>
    <message>
        <source>(only the first %1 KiB of the output are shown)</source>
        <translation>(показаны только первые %1 КиБ вывода)</translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not started&quot;</source>
        <translation>Процесс: &quot;%1 %2&quot;. Ошибка: %3.
&quot;Не запущен&quot;</translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not finished&quot;</source>
        <translation>Процесс: &quot;%1 %2&quot;. Ошибка: %3.
&quot;Не завершён&quot;</translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Exit code: %3.
&quot;%4&quot;</source>
        <translation>Процесс: &quot;%1 %2&quot;. Код завершения: %3.
&quot;%4&quot;</translation>
    </message>
    <message>
        <source>Internal error: %1</source>
        <translation>Внутренняя ошибка: %1</translation>
    </message>
    <message>
        <source>Internal errror: %1</source>
        <translation>Внутренняя ошибка: %1</translation>
    </message>
    <message>
        <source>undefined target</source>
        <translation>не определён объект</translation>
    </message>
    <message>
        <source>Failed to add audit record</source>
        <translation>Не удалось добавить запись аудита</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Не удалось записать «%1»: %2</translation>
    </message>
    <message>
        <source>The clean type %1 of %2 is none of off, signature and random.</source>
        <translation>Тип очистки %1 для %2 не является ни «выкл.», ни «сигнатура», ни «случайные данные».</translation>
    </message>
    <message>
        <source>The count %1 of %2 is outside 1 to %3.</source>
        <translation>Число %1 для %2 вне диапазона от 1 до %3.</translation>
    </message>
    <message>
        <source>/etc/fstab has more than one line for %1 on %2; the control program cannot change only one of them.</source>
        <translation>В /etc/fstab больше одной строки для %1 на %2; управляющая программа не может изменить только одну из них.</translation>
    </message>
    <message>
        <source>/etc/fstab has no line for %1 any more; read the policy again.</source>
        <translation>В /etc/fstab больше нет строки для %1; прочитайте политику заново.</translation>
    </message>
    <message>
        <source>/etc/fstab has %1 lines for the mount point %2; the control program would change them all, so none is changed here.</source>
        <translation>В /etc/fstab %1 строк(и) для точки монтирования %2; управляющая программа изменила бы их все, поэтому ни одна не изменяется.</translation>
    </message>
    <message>
        <source>The ignored swap partition &quot;%1&quot; holds characters that no device path holds.</source>
        <translation>Игнорируемый раздел подкачки «%1» содержит символы, которых не бывает в пути устройства.</translation>
    </message>
    <message>
        <source>%1 lines of /etc/fstab have this mount point; the control program would change them all, so none can be changed here.</source>
        <translation>Эту точку монтирования имеют строк в /etc/fstab: %1; управляющая программа изменила бы их все, поэтому здесь ни одну изменить нельзя.</translation>
    </message>
</context>
<context>
    <name>RecordWidget</name>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>RegExpHandler</name>
    <message>
        <source>Reading &quot;%1&quot; was stopped</source>
        <translation>Чтение «%1» прервано</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>Не удалось прочитать «%1»: %2</translation>
    </message>
    <message>
        <source>Cannot lock &quot;%1&quot;: %2</source>
        <translation>Не удалось заблокировать «%1»: %2</translation>
    </message>
    <message>
        <source>Rewriting &quot;%1&quot; was stopped</source>
        <translation>Перезапись «%1» прервана</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Не удалось записать «%1»: %2</translation>
    </message>
</context>
<context>
    <name>SwapDeviceRootTreeNode</name>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>DeviceDevicesElement</name>
    <message>
        <source>Devices</source>
        <translation>Устройства</translation>
    </message>
</context>
<context>
    <name>DeviceElementWidget</name>
    <message>
        <source>Enabled</source>
        <translation>Включено</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Описание:</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>Пользователь:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Группа:</translation>
    </message>
    <message>
        <source>Access mode:</source>
        <translation>Права доступа:</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Expressions</source>
        <translation>Выражения</translation>
    </message>
    <message>
        <source>Rules that also apply</source>
        <translation>Применяемые также правила</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Правило</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Правила</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Категория</translation>
    </message>
    <message>
        <source>Digit</source>
        <translation>Разряд</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>Уровень:</translation>
    </message>
    <message>
        <source>Categories:</source>
        <translation>Категории:</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>МРД</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Успех</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Отказ</translation>
    </message>
    <message>
        <source>Audit</source>
        <translation>Аудит</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(нет)</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <comment>level number and name</comment>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>A device access control record needs a name.</source>
        <translation>У записи контроля доступа к устройствам должно быть имя.</translation>
    </message>
    <message>
        <source>The expression &quot;%1&quot; is not valid.</source>
        <translation>Выражение «%1» недопустимо.</translation>
    </message>
    <message>
        <source>The page of a device access control record takes DeviceHeavyElementData, not %1.</source>
        <translation>Страница записи контроля доступа к устройствам принимает DeviceHeavyElementData, а не %1.</translation>
    </message>
    <message>
        <source>The record cannot be changed now.</source>
        <translation>Запись сейчас нельзя изменить.</translation>
    </message>
    <message>
        <source>There is no user &quot;%1&quot;.</source>
        <translation>Пользователя «%1» нет.</translation>
    </message>
    <message>
        <source>There is no group &quot;%1&quot;.</source>
        <translation>Группы «%1» нет.</translation>
    </message>
    <message>
        <source>The access mode %1 is outside the range 0 to 07777.</source>
        <translation>Права доступа %1 вне диапазона от 0 до 07777.</translation>
    </message>
    <message>
        <source>There is no rule &quot;%1&quot;.</source>
        <translation>Правила «%1» нет.</translation>
    </message>
    <message>
        <source>Level %1 is outside the range 0 to 255.</source>
        <translation>Уровень %1 вне диапазона от 0 до 255.</translation>
    </message>
    <message>
        <source>The MAC label cannot be changed while mandatory access control is off.</source>
        <translation>Мандатную метку нельзя изменить, пока мандатное управление доступом выключено.</translation>
    </message>
    <message>
        <source>Level %1 is not defined.</source>
        <translation>Уровень %1 не определён.</translation>
    </message>
    <message>
        <source>The categories 0x%1 are not defined.</source>
        <translation>Категории 0x%1 не определены.</translation>
    </message>
    <message>
        <source>The audit events 0x%1 are not known.</source>
        <translation>События аудита 0x%1 неизвестны.</translation>
    </message>
</context>
<context>
    <name>DeviceRulesElement</name>
    <message>
        <source>Rules</source>
        <translation>Правила</translation>
    </message>
</context>
<context>
    <name>ElementDataJson</name>
    <message>
        <source>&quot;%1&quot; must be a &quot;0x...&quot; text, a number or a list of event names</source>
        <translation>«%1» должно быть текстом «0x...», числом или списком имён событий</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no audit event: %2 (events: %3)</source>
        <translation>«%1» называет неизвестное событие аудита: %2 (события: %3)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be true or false</source>
        <translation>«%1» должно быть true или false</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a text</source>
        <translation>«%1» должно быть текстом</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a list of texts</source>
        <translation>«%1» должно быть списком текстов</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a whole number</source>
        <translation>«%1» должно быть целым числом</translation>
    </message>
    <message>
        <source>&quot;mode&quot; must be a number or a text of octal digits</source>
        <translation>«mode» должно быть числом или текстом из восьмеричных цифр</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a &quot;0x...&quot; text or a number</source>
        <translation>«%1» должно быть текстом «0x...» или числом</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid expression</source>
        <translation>«%1» не является допустимым выражением</translation>
    </message>
</context>
<context>
    <name>ExpressionRecord</name>
    <message>
        <source>Expression</source>
        <translation>Выражение</translation>
    </message>
</context>
<context>
    <name>FileAudit</name>
    <message>
        <source>Open</source>
        <translation>Открытие</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создание</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Чтение</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>Выполнение</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Change mode</source>
        <translation>Смена прав доступа</translation>
    </message>
    <message>
        <source>Change owner</source>
        <translation>Смена владельца</translation>
    </message>
    <message>
        <source>Mount</source>
        <translation>Монтирование</translation>
    </message>
    <message>
        <source>Unmount</source>
        <translation>Размонтирование</translation>
    </message>
</context>
<context>
    <name>LocalDeviceCommitWarning</name>
    <message>
        <source>The last commit of the device rules failed; the device manager still has the rules of the commit before.
%1</source>
        <translation>Последняя фиксация правил устройств не удалась; у диспетчера устройств остались правила предыдущей фиксации.
%1</translation>
    </message>
</context>
<context>
    <name>LocalDeviceDeviceElement</name>
    <message>
        <source>Device access control record: %1</source>
        <translation>Запись контроля доступа к устройствам: %1</translation>
    </message>
</context>
<context>
    <name>LocalDeviceDevicesElement</name>
    <message>
        <source>Device access control records</source>
        <translation>Записи контроля доступа к устройствам</translation>
    </message>
</context>
<context>
    <name>LocalDeviceElement</name>
    <message>
        <source>Devices and rules</source>
        <translation>Устройства и правила</translation>
    </message>
    <message>
        <source>Device access control records and rules</source>
        <translation>Записи и правила контроля доступа к устройствам</translation>
    </message>
</context>
<context>
    <name>LocalDeviceElementWidget</name>
    <message>
        <source>There is no rule &quot;%1&quot;.</source>
        <translation>Правила «%1» нет.</translation>
    </message>
    <message>
        <source>Every expression of the record &quot;%1&quot; is a negation: the record applies to nearly every device of the system, disks and terminals included.</source>
        <translation>Все выражения записи «%1» — отрицания: запись относится почти ко всем устройствам системы, включая диски и терминалы.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
</context>
<context>
    <name>LocalDeviceModule</name>
    <message>
        <source>Support device access control records and rules</source>
        <translation>Поддержка записей и правил контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Устройства</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Правила</translation>
    </message>
</context>
<context>
    <name>LocalDevicePlugin</name>
    <message>
        <source>LocalDevicePlugin</source>
        <translation>Модуль контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Support device access control records and rules</source>
        <translation>Поддержка записей и правил контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Support access user list to LocalDeviceModule</source>
        <translation>Доступ LocalDeviceModule к списку пользователей</translation>
    </message>
    <message>
        <source>Support access user group list to LocalDeviceModule</source>
        <translation>Доступ LocalDeviceModule к списку групп пользователей</translation>
    </message>
    <message>
        <source>Support access MAC attributes to LocalDeviceModule</source>
        <translation>Доступ LocalDeviceModule к атрибутам мандатного управления доступом</translation>
    </message>
</context>
<context>
    <name>LocalDeviceRuleElement</name>
    <message>
        <source>Device access control rule: %1</source>
        <translation>Правило контроля доступа к устройствам: %1</translation>
    </message>
</context>
<context>
    <name>LocalDeviceRulesElement</name>
    <message>
        <source>Device access control rules</source>
        <translation>Правила контроля доступа к устройствам</translation>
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
        <source>Device access control record with the same name already exists.</source>
        <translation>Запись контроля доступа к устройствам с таким именем уже существует.</translation>
    </message>
    <message>
        <source>Attribute is not valid:
&quot;%1&quot;</source>
        <translation>Недопустимый атрибут:
«%1»</translation>
    </message>
    <message>
        <source>Generate new udev rules set for current local config</source>
        <translation>Создание нового набора правил udev по текущей локальной настройке</translation>
    </message>
    <message>
        <source>Create device access control record</source>
        <translation>Создание записи контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Remove device access control record</source>
        <translation>Удаление записи контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Read device access control records</source>
        <translation>Чтение записей контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Update device access control record</source>
        <translation>Изменение записи контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Read device access control record</source>
        <translation>Чтение записи контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Device access control record &quot;%1&quot; not exists</source>
        <translation>Запись контроля доступа к устройствам «%1» не существует</translation>
    </message>
    <message>
        <source>Create device access control rule</source>
        <translation>Создание правила контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Remove device access control rule</source>
        <translation>Удаление правила контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Read device access control rule</source>
        <translation>Чтение правила контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Device access control rule &quot;%1&quot; not exists</source>
        <translation>Правило контроля доступа к устройствам «%1» не существует</translation>
    </message>
    <message>
        <source>Read device access control rules</source>
        <translation>Чтение правил контроля доступа к устройствам</translation>
    </message>
    <message>
        <source>Update device access control rule</source>
        <translation>Изменение правила контроля доступа к устройствам</translation>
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
        <source>The device access control rule &quot;%1&quot; is named by the records &quot;%2&quot;; take it out of them first.</source>
        <translation>Правило разграничения доступа к устройствам «%1» указано в записях «%2»; сначала уберите его из них.</translation>
    </message>
    <message>
        <source>Line %1 of %2: a block without a name is damaged; it is not shown.</source>
        <translation>Строка %1 файла %2: блок без имени повреждён и не показан.</translation>
    </message>
    <message>
        <source>Line %1 of %2: the block &quot;%3&quot; is damaged; it is not shown.</source>
        <translation>Строка %1 файла %2: блок «%3» повреждён и не показан.</translation>
    </message>
    <message>
        <source>No commit is made until the damaged blocks are mended or removed.</source>
        <translation>Пока повреждённые блоки не исправлены или не удалены, фиксация не выполняется.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; holds &quot;/&quot;, which separates the names of a path to it.</source>
        <translation>Имя «%1» содержит «/», который разделяет имена в пути к нему.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; holds characters that cannot be stored as they are.</source>
        <translation>Имя «%1» содержит символы, которые нельзя сохранить в исходном виде.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; holds the invisible character U+%2; a name must read as it is shown.</source>
        <translation>Имя «%1» содержит невидимый символ U+%2; имя должно читаться так, как оно показано.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; is the type of the list&apos;s items; a path to it would find another item.</source>
        <translation>Имя «%1» совпадает с типом элементов списка; путь к нему привёл бы к другому элементу.</translation>
    </message>
</context>
<context>
    <name>RuleElementWidget</name>
    <message>
        <source>Enabled</source>
        <translation>Включено</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Описание:</translation>
    </message>
    <message>
        <source>Expressions:</source>
        <translation>Выражения:</translation>
    </message>
    <message>
        <source>A device access control rule needs a name.</source>
        <translation>У правила контроля доступа к устройствам должно быть имя.</translation>
    </message>
    <message>
        <source>The expression &quot;%1&quot; is not valid.</source>
        <translation>Выражение «%1» недопустимо.</translation>
    </message>
    <message>
        <source>The page of a device access control rule takes RuleHeavyElementData, not %1.</source>
        <translation>Страница правила контроля доступа к устройствам принимает RuleHeavyElementData, а не %1.</translation>
    </message>
    <message>
        <source>The rule cannot be changed now.</source>
        <translation>Правило сейчас нельзя изменить.</translation>
    </message>
</context>
</TS>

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

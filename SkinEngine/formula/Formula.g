// The formula language of skins and models: numbers, booleans, strings, dates, identifiers, calls and
// operators with the usual precedence, all left-associative. The grammar only recognises text and builds
// the tree; meaning is given by the formula builders. FormulaVocab.tokens fixes the token numbers, which
// the tree walkers dispatch on.
grammar Formula;

options {
  language = C;
  output = AST;
  ASTLabelType = pANTLR3_BASE_TREE;
  tokenVocab = FormulaVocab;
}

tokens {
  PARAM;
  NEGATE;
}

formula
  : logicalExpression EOF!
  ;

logicalExpression
  : andExpression (OR^ andExpression)*
  ;

andExpression
  : equalityExpression (AND^ equalityExpression)*
  ;

equalityExpression
  : relationalExpression ((EQUALS | NOTEQUALS)^ relationalExpression)*
  ;

relationalExpression
  : additiveExpression ((LTH | LTEQ | GT | GTEQ)^ additiveExpression)*
  ;

additiveExpression
  : multiplicativeExpression ((PLUS | MINUS)^ multiplicativeExpression)*
  ;

multiplicativeExpression
  : powerExpression ((MULT | DIV | MOD)^ powerExpression)*
  ;

powerExpression
  : unaryExpression (POW^ unaryExpression)*
  ;

unaryExpression
  : primaryExpression
  | NOT^ primaryExpression
  | MINUS primaryExpression -> ^(NEGATE primaryExpression)
  ;

primaryExpression
  : LPAREN! logicalExpression RPAREN!
  | value
  ;

value
  : INTEGER
  | FLOAT
  | DATETIME
  | BOOLEAN
  | STRING
  | functionCall
  | parameter
  ;

parameter
  : IDENT -> ^(PARAM IDENT)
  ;

functionCall
  : IDENT LPAREN (logicalExpression (COMMA logicalExpression)*)? RPAREN -> ^(IDENT logicalExpression*)
  ;

STRING : '\'' (EscapeSequence | ~('\'' | '\\' | '\u0000'..'\u001f'))* '\'' ;
OR : '||' | 'or' ;
AND : '&&' | 'and' ;
EQUALS : '=' | '==' ;
NOTEQUALS : '!=' | '<>' ;
LTH : '<' ;
LTEQ : '<=' ;
GT : '>' ;
GTEQ : '>=' ;
PLUS : '+' ;
MINUS : '-' ;
MULT : '*' ;
DIV : '/' ;
MOD : '%' ;
POW : '^' ;
NOT : '!' | 'not' ;
INTEGER : ('0'..'9')+ ;
FLOAT : ('0'..'9')* '.' ('0'..'9')+ ;
DATETIME : '#' (~'#')* '#' ;
BOOLEAN : 'true' | 'false' ;
IDENT : ('$' | 'A'..'Z' | '_' | 'a'..'z') ('$' | '.' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z')* ;
fragment EscapeSequence : '\\' ('\'' | '\\' | 'n' | 'r' | 't' | UnicodeEscape) ;
fragment UnicodeEscape : 'u' HexDigit HexDigit HexDigit HexDigit ;
fragment HexDigit : '0'..'9' | 'A'..'F' | 'a'..'f' ;
WS : (' ' | '\t' | '\n' | '\u000C' | '\r') { $channel = HIDDEN; } ;
LPAREN : '(' ;
RPAREN : ')' ;
COMMA : ',' ;

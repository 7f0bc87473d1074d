// A textured vertex placed by the world matrix, then the view-projection matrix.
layout(std140) uniform VS_Globals {
    mat4 WorldMtx;
    mat4 ViewProjectionMtx;
};

in vec3 POSITION;
in vec2 TEXCOORD;

out vec2 v_uv;

void main()
{
    gl_Position = vec4(POSITION, 1.0) * WorldMtx * ViewProjectionMtx;
    v_uv = TEXCOORD;
}
